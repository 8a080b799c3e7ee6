// File > Open, File > Save and dropped files with binary pager images.

#include "base/log_messages.h"
#include "codec/encoder.h"
#include "field_snapshot.h"
#include "form_fixture.h"
#include "image/image_buffer.h"
#include "system_helpers.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/resource.h>

namespace {

// Runs the form's own open and save handlers without a dialog: the installed chooser notes the
// kind asked for and returns answer, so a test picks the file by setting answer before the click.
// SaveAs and Open do that for a name in the test's temporary folder, and both leave answer set for
// the next click.
class BinaryFiles : public ShownForm {
protected:
  QTemporaryDir dir;
  QStringList chosen; // what the dialogs were asked, in order
  QString answer;     // what the next dialog returns

  void SetUp() override
  {
    ShownForm::SetUp();
    ASSERT_TRUE(dir.isValid());
    form.SetFileChooser([this](TForm1::FileDialogKind kind) {
      chosen << (kind == TForm1::FileDialogKind::Open ? "open" : "save");
      return answer;
    });
  }

  QString Path(const QString& name) const { return dir.filePath(name); }

  // No bytes come back when the file cannot be opened or is empty. After a failed save over an
  // existing file, the result would be the old contents.
  QByteArray SaveAs(const QString& name)
  {
    answer = Path(name);
    form.Save1Click();
    QFile file(answer);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  void Write(const QString& name, const QByteArray& bytes)
  {
    // The file is flushed and closed when it goes out of scope, so the form can read it once Write
    // returns. A failed open ends only this helper, not the calling test.
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  void Open(const QString& name)
  {
    answer = Path(name);
    form.Open1Click();
  }
};

// A valid image whose settings differ from the defaults in a visible way.
QByteArray ChangedImage(int version = 3)
{
  SettingsForm source(FormUse::Shown);
  Fields& f = source.fields();
  f.PagerFirmwareMajor = uint8_t(version);
  tk::SetText(f.edit("hellomsg1"), "FROM A FILE");
  tk::SetText(f.edit("address4"), "12345");
  tk::SetText(f.edit("rangetime"), "99");
  // Bytes the encoder does not write are then zero, not left over from before.
  std::fill_n(f.image.outgoing(), 1024, uint8_t(0));
  EXPECT_TRUE(EncodeImage(f));
  f.image.outgoing()[0] = uint8_t(version);
  // Sealed last, because byte 0 has just been set and the seal must fit the final bytes.
  SealOutgoingImage(f.image);
  // Copies the 1024 bytes, since source and its image are gone after the return.
  return QByteArray(reinterpret_cast<const char*>(f.image.outgoing()), 1024);
}

} // namespace

TEST_F(BinaryFiles, SavedFileIsOneImageThatLoadsAgain)
{
  tk::SetText(f.edit("Capcode3Name"), "Night shift");
  const QByteArray saved = SaveAs("pager.bin");
  ASSERT_EQ(saved.size(), 1024);
  EXPECT_EQ(uint8_t(saved[0]), 3) << "the firmware version of the run";
  EXPECT_EQ(Log().last(), LogMessages[MsgSavedDataTo] + Path("pager.bin"));
  const auto settings = StoredSettings(f);

  // A second form starts from the defaults, so the changed name can match only if it came through
  // the file.
  TForm1 other;
  other.SetFileChooser([&](TForm1::FileDialogKind) { return Path("pager.bin"); });
  other.Open1Click();
  EXPECT_EQ(other.fields().widget("Memo1")->property("plainText").toString().split('\n').last(),
            LogMessages[MsgLoadedDataFrom] + Path("pager.bin"));
  EXPECT_EQ(Differences(settings, StoredSettings(other.fields())), QStringList());

  // Saving under another name ending: .dat is a binary image too.
  EXPECT_EQ(SaveAs("pager.dat").size(), 1024);
}

TEST_F(BinaryFiles, LoadOutcomesByFileContentAndName)
{
  const QByteArray image = ChangedImage();
  QByteArray covered = image;
  // Flipping the lowest bit changes byte 200 whatever it held, and that alone gets the file
  // refused. Bytes 255 and 600 below can change and the image still loads.
  covered[200] = char(covered[200] ^ 1);
  QByteArray uncovered = image;
  uncovered[255] = 'u';
  uncovered[600] = 'v';
  struct Case {
    const char* name;
    QByteArray content;
    QStringList lines; // after the version line; "%1" the file
    bool loaded;
  };
  const QString loaded = LogMessages[MsgLoadedDataFrom] + "%1";
  // Both placeholders are filled in one pass, so the "%1" put in for the first survives until the
  // loop replaces it with the path.
  const QString other = FileText::CannotLoad.arg("%1", FileText::NotASettingsFile);
  // A file needs at least 1024 bytes: 1023 are refused, while 1024 + 976 = 2000 load. The ending
  // may be in capitals, but must be on the file's own name: the .bin of the folder in
  // dir.bin/inside does not count.
  const Case cases[] = {
      {"short.bin",
       image.left(1023),
       {LogMessages[MsgLoadFailed], FileText::CannotLoad.arg("%1", "1023 of 1024 bytes")},
       false},
      {"long.bin", image + QByteArray(976, 'x'), {loaded}, true},
      {"covered.bin", covered, {LogMessages[MsgFileCorrupted]}, false},
      {"uncovered.bin", uncovered, {loaded}, true},
      {"UPPER.BIN", image, {loaded}, true},
      {"Mixed.EeP", image, {loaded}, true},
      {"wrong.txt", image, {other}, false},
      {"noextension", image, {other}, false},
      {"dir.bin/inside", image, {other}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TForm1 fresh;
    fresh.SetFileChooser([&](TForm1::FileDialogKind) { return Path(c.name); });
    // Creates the folder for dir.bin/inside; for the other names it exists already and nothing
    // changes.
    QDir().mkpath(QFileInfo(Path(c.name)).path());
    Write(c.name, c.content);
    const auto before = StoredSettings(fresh.fields());
    fresh.Open1Click();
    const QStringList log =
        fresh.fields().widget("Memo1")->property("plainText").toString().split('\n');
    QStringList expected;
    // Calling arg() on a text without a placeholder prints a warning, so fixed lines are taken as
    // they are.
    for (const QString& line : c.lines)
      expected << (line.contains("%1") ? line.arg(Path(c.name)) : line);
    EXPECT_EQ(log.mid(1), expected);
    // The 11 characters come back padded with blanks to 14. Comparing with c.loaded checks both
    // ways: the text is there after a load and not after a refusal.
    EXPECT_EQ(fresh.fields().edit("hellomsg1")->text() == "FROM A FILE   ", c.loaded);
    if (c.loaded)
      EXPECT_EQ(fresh.fields().edit("address4")->text(), "0012345") << "addresses padded";
    else
      EXPECT_EQ(Differences(before, StoredSettings(fresh.fields())), QStringList());
  }

  answer = Path("missing.bin");
  const qsizetype mark = Log().size();
  form.Open1Click();
  EXPECT_EQ(LogSince(mark), (QStringList{LogMessages[MsgLoadFailed],
                                         FileText::CannotLoad.arg(Path("missing.bin"),
                                                                  "No such file or directory")}));
}

TEST_F(BinaryFiles, VersionByteOfAFileDecidesTheRangeTimeButNotTheRun)
{
  Write("old.bin", ChangedImage(2));
  Open("old.bin");
  EXPECT_EQ(Text("rangetime"), "99");
  // The 2 in the file is not taken over by the form, so the next save writes 3 again.
  EXPECT_EQ(f.PagerFirmwareMajor, 3);
  EXPECT_EQ(uint8_t(SaveAs("again.bin")[0]), 3);
}

TEST_F(BinaryFiles, SaveStopsBeforeTheDialogOnBadAddresses)
{
  struct Case {
    const char* what;
    const char* address2;
    QStringList lines;
  };
  // Each case must stop the save, but only the duplicates log a line here.
  const Case cases[] = {
      {"duplicate", "2004000", {LogMessages[MsgAddressUsed]}},
      {"duplicate before its zeros are padded", "02004000", {LogMessages[MsgAddressUsed]}},
      {"out of range", "2007665", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::SetText(f.edit("address2"), c.address2);
    // The chooser only appends, so a dialog from one case would otherwise count against the next.
    chosen.clear();
    const qsizetype mark = Log().size();
    form.Save1Click();
    EXPECT_TRUE(chosen.isEmpty()) << "no dialog";
    EXPECT_EQ(LogSince(mark), c.lines);
  }
}

TEST_F(BinaryFiles, FoldersOverTheTotalWriteNoFile)
{
  // Folders follow the message types, so address 1 is made public before a folder is ticked.
  Pick("msgtype1", 1);

  tk::SetText(f.edit("pubboxlength0"), "60");
  tk::SetChecked(f.check("pubboxact0"), true);
  tk::SetChecked(f.check("pubboxact1"), true);
  // 60 + 40 = 100, one more than the 99 allowed.
  tk::SetText(f.edit("pubboxlength1"), "40");
  const qsizetype mark = Log().size();
  EXPECT_TRUE(SaveAs("over.bin").isEmpty());
  // Checked separately, as SaveAs would return no bytes for an empty file too.
  EXPECT_FALSE(QFile::exists(Path("over.bin")));
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgFoldersOver99]});
}

TEST_F(BinaryFiles, FailedSaveKeepsThePreviousFile)
{
  Write("keep.bin", QByteArray("previous contents"));
  answer = Path("missing-dir/x.bin");
  form.Save1Click();
  EXPECT_EQ(Log().last(), LogMessages[MsgSaveFailed]);

  // The disk fills after 100 bytes of the new image.
  answer = Path("keep.bin");
  // Fewer than the 1024 bytes of an image, so the write breaks off part way.
  WithDiskFullAfter(100, [&] { form.Save1Click(); });
  EXPECT_EQ(Log().last(), LogMessages[MsgSaveFailed]);
  QFile file(Path("keep.bin"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("previous contents"));
}

TEST_F(BinaryFiles, DroppedFileLoadsUnlessATransferRuns)
{
  Write("drop.bin", ChangedImage());
  auto drop = [&] {
    QMimeData data;
    // Two files are dropped, but the single log line expected at the end shows that only the first
    // is loaded.
    data.setUrls({QUrl::fromLocalFile(Path("drop.bin")), QUrl::fromLocalFile(Path("other.bin"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &dropped);
  };
  f.TransferRunning = true;
  // Taken once for both drops, so the last log check also proves that the first drop added
  // nothing.
  const qsizetype mark = Log().size();
  drop();
  EXPECT_TRUE(LogSince(mark).isEmpty());
  EXPECT_EQ(Text("hellomsg1"), " KALMO PAGING ");
  f.TransferRunning = false;
  drop();
  EXPECT_EQ(LogSince(mark), QStringList{LogMessages[MsgLoadedDataFrom] + Path("drop.bin")});
  EXPECT_EQ(Text("hellomsg1"), "FROM A FILE   ");
}

// File > Open Recent: what was opened or saved, the latest first and each
// once, at most eight, kept for the next window; a file gone since says
// so and leaves the list; a file that did not load never enters it.
TEST_F(BinaryFiles, OpenRecentListsWhatWasOpenedAndSaved)
{
  // The list outlives a window, so entries from earlier forms must go first.
  form.ClearRecentClick();
  auto listed = [](TForm1& window) {
    QStringList texts;
    for (QAction* a : window.OpenRecent->actions())
      if (!a->isSeparator() && a != window.ClearRecent)
        texts << a->text();
    return texts;
  };
  auto entry = [](TForm1& window, int n) {
    return window.OpenRecent->findChild<QAction*>(QStringLiteral("OpenRecent%1").arg(n));
  };
  EXPECT_TRUE(listed(form).isEmpty());
  EXPECT_FALSE(form.ClearRecent->isEnabled());

  SaveAs("a.bin");
  // Write bypasses the form, so this file enters the list only when opened below. Saving a.bin
  // twice must still give one entry.
  Write("b & c.bin", SaveAs("a.bin"));
  Open("b & c.bin");
  Write("notes.txt", "shopping list");
  Open("notes.txt");
  SaveAs("a.bin");
  // The digit after & is the menu's shortcut key; an & in a file name is doubled so that it shows
  // as itself.
  EXPECT_EQ(listed(form), QStringList({"&1 " + QDir::toNativeSeparators(Path("a.bin")),
                                       "&2 " + QDir::toNativeSeparators(Path("b && c.bin"))}));
  EXPECT_TRUE(form.ClearRecent->isEnabled());

  // Picked from the list: loaded, and first again.
  tk::SetText(form.fields().edit("hellomsg1"), "CHANGED");
  // Otherwise the edit above would count as unsaved and loading would first ask about it.
  form.MarkSettingsUnmodified();
  entry(form, 2)->trigger();
  EXPECT_NE(form.fields().edit("hellomsg1")->text(), "CHANGED");
  EXPECT_TRUE(listed(form).front().endsWith("b && c.bin"));

  ASSERT_TRUE(QFile::remove(Path("a.bin")));
  // Loading b & c.bin moved it to the front, so the removed a.bin is now entry 2.
  entry(form, 2)->trigger();
  EXPECT_EQ(form.fields().LastLogLine(), "Cannot load " + QDir::toNativeSeparators(Path("a.bin")) +
                                             ": the file is no longer there.");
  EXPECT_EQ(listed(form).size(), 1);

  for (int i = 0; i < 10; ++i)
    SaveAs(QStringLiteral("day%1.bin").arg(i));
  TForm1 next;
  const QStringList kept = listed(next);
  ASSERT_EQ(kept.size(), TForm1::kRecentFilesKept);
  EXPECT_TRUE(kept.front().endsWith("day9.bin"));
  // Ten saves with room for eight: day9 down to day2 stay, and day1, day0 and the older entry drop
  // out.
  EXPECT_TRUE(kept.back().endsWith("day2.bin"));

  next.ClearRecent->trigger();
  EXPECT_TRUE(listed(next).isEmpty());
  // At most the separator and the clear action remain, the two that listed() leaves out.
  EXPECT_TRUE(TForm1().OpenRecent->actions().size() <= 2) << "cleared for the next window too";
}
