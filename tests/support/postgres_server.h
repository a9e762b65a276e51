// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

#include <pwd.h>
#include <unistd.h>

// A PostgreSQL server of the test's own: a new cluster in a temporary
// folder, listening on 127.0.0.1 only, started and stopped by the test.
// Run as root, the server's programs run as the "postgres" user (the
// server refuses root). `missing()` says what is not installed.
class PostgresServer {
public:
    PostgresServer()
    {
        for (const QString& version : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                                                             QDir::Name | QDir::Reversed)) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/") + version + QStringLiteral("/bin");
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/psql"))) {
                m_bin = bin;
                break;
            }
        }
    }
    ~PostgresServer() { stop(); }

    // Empty when the server can be made here; otherwise why not.
    QString missing() const
    {
        if (m_bin.isEmpty())
            return QStringLiteral("PostgreSQL is not installed (scripts/install-deps.sh installs postgresql)");
        if (::geteuid() == 0 && !::getpwnam("postgres"))
            return QStringLiteral("running as root without a postgres user to run the server as");
        return QString();
    }

    quint16 port() const { return m_port; }
    QString log() const { return m_dir ? readLog() : QString(); }

    // A new cluster, started; false with the reason in `error`.
    bool start(QString* error)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        if (const passwd* pg = ::geteuid() == 0 ? ::getpwnam("postgres") : nullptr) {
            if (::chown(QFile::encodeName(m_dir->path()).constData(), pg->pw_uid, pg->pw_gid) != 0) {
                *error = QStringLiteral("chown failed");
                return false;
            }
        }
        return run(QStringLiteral("initdb"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-A"), QStringLiteral("trust"),
                                              QStringLiteral("-U"), QStringLiteral("kasa"), QStringLiteral("--no-sync"),
                                              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C")},
                   error)
            && resume(error);
    }

    // Starts the cluster again after stop().
    bool resume(QString* error)
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), m_dir->filePath(QStringLiteral("log")),
                    QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                    QStringLiteral("-p %1 -c listen_addresses=127.0.0.1 -c unix_socket_directories='' -c fsync=off")
                        .arg(m_port),
                    QStringLiteral("start")},
                   error);
    }

    // Stops at once, as a server that goes away in the middle of a run.
    void stop()
    {
        if (!m_dir || !QFile::exists(dataDir() + QStringLiteral("/postmaster.pid")))
            return;
        QString ignored;
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")},
            &ignored);
    }

    // SQL through psql on one database; false with psql's words in `error`.
    bool sql(const QString& database, const QString& statements, QString* error)
    {
        return run(QStringLiteral("psql"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                            QString::number(m_port), QStringLiteral("-U"), QStringLiteral("kasa"),
                                            QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-d"),
                                            database, QStringLiteral("-c"), statements},
                   error);
    }

    // The host's connection text for the till: the ODBC driver and {DB}.
    QString connectionText() const
    {
        return QStringLiteral("Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=%1;Database={DB};UID=kasa;PWD=;")
            .arg(m_port);
    }

private:
    QString dataDir() const { return m_dir->filePath(QStringLiteral("data")); }
    QString readLog() const
    {
        QFile f(m_dir->filePath(QStringLiteral("log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    bool run(const QString& program, const QStringList& arguments, QString* error) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = m_bin + u'/' + program;
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path} + arguments);
        else
            p.start(path, arguments);
        if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
            return false;
        }
        return true;
    }

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_dir;
    quint16 m_port = 0;
};
