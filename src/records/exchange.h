// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <utility>

// The shared folder (TKMGENEL) where the register and the accounting side
// meet: movement files and the customer store go out, fresh product and
// customer stores come in when the accounting side asks.
namespace Exchange {

inline constexpr int kDaysSent = 21;

// The register's movement files of today and the 20 days before, copied to
// the shared folder; nothing when HRGND holds a value for the register. A
// file this run already sent and that neither side changed since is not
// copied again. Returns the names copied.
QStringList sendMovementFiles(const QString& haraketDir, const QString& sharedDir, const QString& registerName,
                              const QDate& today);

// When KASALAR asks for it, the shared URUN.dbs and cari.dbs replace the
// local ones and KASALAR goes back to "0", in three steps so that the slow
// part never holds up a sale: fetch (the network copy, into local files
// beside the stores), swap (local renames, only while no sale is open),
// confirm (KASALAR back to "0").
bool updateRequested(const QString& sharedDir, const QString& registerName);
bool fetchNewStores(const QString& programDir, const QString& sharedDir);
// Files made beside the fetched stores (a search index built before the
// swap), each as (where it waits, where it goes): renamed into place right
// after the stores, so the new store and its index serve together.
using Companions = QList<std::pair<QString, QString>>;
bool swapInNewStores(const QString& programDir, const Companions& companions = {});
bool confirmNewStores(const QString& sharedDir, const QString& registerName);
// The names the fetched stores wait under until they are swapped in.
QString fetchedName(const QString& storePath);

// The local cari.dbs out, and carigonder = "1".
bool sendCustomers(const QString& programDir, const QString& sharedDir);

} // namespace Exchange
