// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

// Screens of the sizes shops have, side by side on the offscreen platform:
// "1280x800" and "1024x768". Call before the application object exists.
inline void useShopScreens()
{
    const QString path = QDir::temp().filePath(QStringLiteral("kasapro-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(R"({"windowFrameMargins": false, "screens": [
            {"name": "1280x800", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96},
            {"name": "1024x768", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96}]})");
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

inline QScreen* shopScreen(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == name)
            return s;
    }
    return nullptr;
}
