// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "folder_setup.h"

#include <sqlite3.h>

#include <QtGlobal>

#include <functional>

// A program folder in `dir` laid out by kur's code without the demo shop,
// its product store then filled with `count` rows in one transaction:
// `insert` is the statement, `bind` binds row i to it.
inline ProgramFolder fillProductStore(const QString& dir, int count, const char* insert,
                                      const std::function<void(sqlite3_stmt*, int)>& bind)
{
    SetupOptions options;
    options.overwrite = true;
    options.demoData = false;
    // Timings on a folder that was not laid out would measure failures.
    if (QString error; !setupProgramFolder(dir, options, &error))
        qFatal("%s", qPrintable(error));
    const ProgramFolder folder(dir);
    sqlite3* db = nullptr;
    sqlite3_open(folder.urunDbs().toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, insert, -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    for (int i = 0; i < count; ++i) {
        bind(st, i);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return folder;
}
