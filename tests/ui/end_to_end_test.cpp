// The whole road over a pseudo-terminal, with the cradle simulator as the
// cradle and pager: identify, read into the window, write from it.

#include "app/main_window.h"
#include "base/log_messages.h"
#include "base/toolkit.h"
#include "codec/encoder.h"
#include "image/image_buffer.h"
#include "sim_process.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

// Runs the link's tick by hand, with real waits for the bytes, until done.
template <class Done> bool Pump(TForm1& form, Done done, int maxTicks = 1500)
{
  for (int i = 0; i < maxTicks; ++i) {
    form.link().Tick();
    if (done())
      return true;
    SimTickPause();
  }
  return false;
}

QString LastLine(TForm1& form)
{
  return form.fields().widget("Memo1")->property("plainText").toString().split('\n').last();
}

void Identify(TForm1& form, const std::string& path)
{
  ASSERT_TRUE(form.port().OpenPort(path)) << path;
  form.link().PollNow();
  ASSERT_TRUE(Pump(form, [&] { return LastLine(form) == LogMessages[MsgPagerConnected]; }));
  EXPECT_TRUE(form.WriteToPager->isEnabled());
}

} // namespace

TEST(EndToEnd, ReadThenWriteThroughTheSimulator)
{
  const std::string saved = ::testing::TempDir() + "e2e-written.bin";
  std::remove(saved.c_str());
  SimProcess sim({"--save", saved, "--firmware", "3"});
  TForm1 form;
  Identify(form, sim.path());

  form.ReadFromPagerClick();
  ASSERT_TRUE(Pump(form, [&] { return form.link().State() == LinkStates::Idle; }));
  EXPECT_EQ(LastLine(form), LogMessages[MsgReadOk]);
  EXPECT_EQ(form.fields().edit("hellomsg1")->text(), " SIMULATED PG ");
  EXPECT_EQ(form.fields().edit("serial")->text(), "SIM00001");

  tk::SetText(form.fields().edit("hellomsg1"), "WRITTEN BY E2E");
  form.Repair1->setChecked(true);
  form.WriteToPagerClick();
  // The read for the backup first, then the write starts.
  ASSERT_TRUE(Pump(form, [&] { return form.link().State() == LinkStates::Writing; }));
  // What the encoder built, before anything else touches the image.
  const std::vector<uint8_t> built(form.fields().image.outgoing(),
                                   form.fields().image.outgoing() + 1024);
  ASSERT_TRUE(Pump(form, [&] { return form.link().State() == LinkStates::Idle; }));
  EXPECT_EQ(LastLine(form), LogMessages[MsgWriteCompleted]);

  std::ifstream in(saved, std::ios::binary);
  const std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
  EXPECT_EQ(stored, built) << "the pager holds the image byte for byte";
}

// The backup of a write holds what the pager held before it, byte for byte.
TEST(EndToEnd, TheBackupHoldsWhatThePagerServedBeforeTheWrite)
{
  const std::string saved = ::testing::TempDir() + "e2e-backup-written.bin";
  std::remove(saved.c_str());
  SimProcess sim({"--save", saved, "--firmware", "3"});
  QTemporaryDir backups;
  TForm1 form;
  form.session().BackupDirectory = backups.path();
  Identify(form, sim.path());
  form.ReadFromPagerClick();
  ASSERT_TRUE(Pump(form, [&] { return form.link().State() == LinkStates::Idle; }));
  const QByteArray served(reinterpret_cast<const char*>(form.fields().image.incoming()), 1024);

  tk::SetText(form.fields().edit("hellomsg1"), "NEW OWNER");
  form.WriteToPagerClick();
  ASSERT_TRUE(Pump(form, [&] { return LastLine(form) == LogMessages[MsgWriteCompleted]; }));
  const QStringList files = QDir(backups.path()).entryList({"*.bin"}, QDir::Files);
  ASSERT_EQ(files.size(), 1);
  QFile backup(QDir(backups.path()).filePath(files[0]));
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.readAll(), served);
  EXPECT_TRUE(files[0].contains("_SIM00001_")) << files[0].toStdString();
}
