#pragma once

// A PostgreSQL server of the test's own: made in a temporary folder, run
// as an unprivileged user (root may not run one), listening on a Unix
// socket in that folder only, stopped and removed at the end.

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

class ThrowawayPostgres {
public:
  ThrowawayPostgres()
  {
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
      const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*v);
      if (QFile::exists(bin + QStringLiteral("/initdb"))) {
        bin_ = bin;
        break;
      }
    }
    if (bin_.isEmpty()) {
      problem_ = QStringLiteral("no PostgreSQL server installed (/usr/lib/postgresql/*/bin)");
      return;
    }
    if (!dir_.isValid()) {
      problem_ = QStringLiteral("no temporary folder");
      return;
    }
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr ||
          chown(qPrintable(dir_.path()), nobody->pw_uid, nobody->pw_gid) != 0) {
        problem_ = QStringLiteral("cannot give the folder to nobody");
        return;
      }
    }
    const QString data = DataFolder();
    if (!Run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-U"), QStringLiteral("pagerprog"), QStringLiteral("--no-sync")}))
      return;
    started_ = Start();
  }

  // The server started again after Stop(), as a restart would: false when
  // it did not come up.
  bool Start()
  {
    // No TCP at all; fsync off: the data is thrown away anyway.
    const QString options =
        QStringLiteral("-k %1 -c listen_addresses='' -p 5432 -c fsync=off").arg(dir_.path());
    return Run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), DataFolder(), QStringLiteral("-o"), options,
                QStringLiteral("-l"), dir_.filePath(QStringLiteral("server.log")),
                QStringLiteral("-w"), QStringLiteral("start")});
  }
  // The server stopped as an outage stops it: every connection cut.
  bool Stop()
  {
    return Run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), DataFolder(), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-w"), QStringLiteral("stop")});
  }

  ~ThrowawayPostgres()
  {
    if (started_)
      Run(QStringLiteral("pg_ctl"),
          {QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")), QStringLiteral("-m"),
           QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
  }
  ThrowawayPostgres(const ThrowawayPostgres&) = delete;
  ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

  bool Started() const { return started_; }
  // Why it did not start.
  const QString& Problem() const { return problem_; }
  QString SocketFolder() const { return dir_.path(); }

  // A new empty database, and the URL that reaches it.
  QString NewDatabase(const QString& name)
  {
    const QString connection = QStringLiteral("throwaway-admin");
    bool made = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
      db.setHostName(dir_.path());
      db.setPort(5432);
      db.setDatabaseName(QStringLiteral("postgres"));
      db.setUserName(QStringLiteral("pagerprog"));
      if (db.open()) {
        // The name is the test's own constant, never outside input.
        made = QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name));
        if (!made)
          problem_ = db.lastError().text();
      } else {
        problem_ = db.lastError().text();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!made)
      return {};
    return QStringLiteral("postgresql://pagerprog@/%1?host=%2").arg(name, dir_.path());
  }

private:
  QString DataFolder() const { return dir_.filePath(QStringLiteral("data")); }
  bool Run(const QString& tool, QStringList arguments)
  {
    QProcess process;
    process.setWorkingDirectory(dir_.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    QString program = bin_ + QLatin1Char('/') + tool;
    if (geteuid() == 0) {
      arguments.prepend(program);
      arguments =
          QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} +
          arguments;
      program = QStringLiteral("runuser");
    }
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
      problem_ = tool + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
      return false;
    }
    return true;
  }

  QTemporaryDir dir_;
  QString bin_;
  QString problem_;
  bool started_ = false;
};
