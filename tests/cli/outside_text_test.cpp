// A serial, a reason or an address name is outside text: in the journal
// and in the subscriber list its control characters are made visible, as
// on the terminal, so that neither a terminal showing the file nor a
// spreadsheet opening it acts on them.
#include "registry/subscriber_list.h"
#include "series/series_journal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kHostile = QStringLiteral("\x1b]0;owned\x07\x1b[2J=1+1\r\nX");

void ExpectInert(const QByteArray& bytes)
{
  EXPECT_FALSE(bytes.contains('\x1b')) << bytes.toStdString();
  EXPECT_FALSE(bytes.contains('\x07')) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("\\x1b]0;owned")) << bytes.toStdString();
}

TEST(OutsideText, JournalAndSubscriberListMakeControlCharactersInert)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("journal.csv"));
  {
    SeriesJournal journal;
    QString reason;
    ASSERT_TRUE(journal.Open(path, &reason)) << reason.toStdString();
    ASSERT_TRUE(journal.Append({QStringLiteral("2027-01-03T10:00:00Z"), QStringLiteral("1"),
                                kHostile, QStringLiteral("ok")},
                               &reason));
  }
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray journal = written.readAll();
  ExpectInert(journal);
  EXPECT_EQ(journal.count("\r\n"), 2) << "a header and one line: no forged line";

  RegistryEntry pager;
  pager.serial = kHostile;
  pager.pagerNumber = QStringLiteral("7");
  pager.rows.push_back({1, 2004000, true, 0, QStringLiteral("Private"), kHostile});
  const QByteArray list = SubscriberListCsv({pager}, {});
  ExpectInert(list);
  EXPECT_EQ(list.count("\r\n"), 2);
}

} // namespace
