// The link's protocol engine driven tick by tick against a fake port.

#include "base/log_messages.h"
#include "codec/encoder.h"
#include "fake_port.h"
#include "field_snapshot.h"
#include "image/image_buffer.h"
#include "image/image_map.h"
#include "image/value_text.h"
#include "registry/registry.h"
#include "settings/field_names.h"

#include "app/main_window.h"
#include "app/pagers_view.h"
#include "base/toolkit.h"
#include "ui/scoped_registry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

using Commands = std::vector<uint8_t>;

// What a write that failed after the pager began storing says last.
const QString kStoredThenFailed = QStringLiteral(
    "Write failed after the pager stored the settings: it may hold them; read it to see what it "
    "holds.");

class Transfers : public ::testing::Test {
protected:
  // As the first member it is also destroyed last: the window is gone before the registry's folder
  // is removed and the variable gets its old value back.
  ScopedRegistry registryFile;
  // Set by the port factory while form is being built, so it has to be declared before form;
  // declared after it, its nullptr would overwrite the pointer. The window owns the port and this
  // only points to it.
  FakePort* fake = nullptr;
  TForm1 form{nullptr, [this](RxRing& ring) {
                auto port = std::make_unique<FakePort>(ring);
                fake = port.get();
                return port;
              }};
  Fields& f = form.fields();
  PagerLink& link = form.link();
  QTemporaryDir backups;

  void SetUp() override
  {
    fake->OpenPort("fake");
    form.session().BackupDirectory = backups.path();
    // A question no test expects fails it, never waits for a click.
    form.SetHeldQuestion([](const QStringList& lines) {
      ADD_FAILURE() << "asked whether to write held addresses: " << lines.join(' ').toStdString();
      return false;
    });
  }

  // A write with Help > Repair ticked: its read for the backup answered.
  void RepairWrite()
  {
    // The caller ticks Repair1 first; without the tick this would be a plain write, which takes
    // the hardware settings over from the answered read.
    form.WriteToPagerClick();
    // Kept for the whole test, because making the image builds a second window.
    if (!pagerImage_)
      pagerImage_ = PagerImage();
    AnswerReads(*pagerImage_);
  }

  void Tick(int n = 1)
  {
    for (int i = 0; i < n; ++i)
      link.Tick();
  }
  // Ticks through one silent period: the time-out rules act once.
  void SilentPeriod() { Tick(PagerLink::kSilenceTicks); }

  QStringList Log() const
  {
    // An empty memo also splits into one line, the empty one, so a size taken as a mark for
    // LogSince fits only once something has been logged.
    return f.widget("Memo1")->property("plainText").toString().split('\n');
  }
  QStringList LogSince(qsizetype mark) const { return Log().mid(mark); }
  std::optional<ImageBuffer> pagerImage_;

  // A pager with this identity is put in the cradle and accepted.
  void Connect(const std::vector<uint8_t>& identity = {1, 3})
  {
    // Drops whatever state an earlier case left, so that the 0x31 below is handled as a pager
    // newly put in.
    link.ForceState(LinkStates::Idle);
    fake->Receive(0x31);
    Tick();
    // 0x31 made the link ask for the identity with 0x48, and this is the answer under the same
    // command byte. The data is code, major and, if sent, minor; {1, 3} is an identity the program
    // accepts, which also turns the transfer menus on.
    fake->Receive(0x48, identity);
    Tick();
    fake->TakeCommands();
    link.ForceState(LinkStates::Idle); // silent periods count from here
  }

  // The pager's image: valid check values and settings other than the window's.
  ImageBuffer PagerImage()
  {
    // A second window without a port, used only to encode settings. The image is returned by
    // value, so it outlives this window.
    TForm1 pager;
    Fields& p = pager.fields();
    // The greeting and address2 are settings a plain write must leave as the window has them.
    // lcd_opa, bs1, bs3 and clko are hardware settings, which a plain write takes over from the
    // pager. Values unlike the window's make either case visible.
    tk::SetText(p.edit("hellomsg1"), "IN THE PAGER");
    tk::SetText(p.edit("address2"), "1000000");
    tk::SelectItem(p.list("lcd_opa"), 4);
    tk::SetText(p.edit("bs1"), "12");
    tk::SetText(p.edit("bs3"), "50");
    tk::SelectItem(p.list("clko"), 0);
    // Cleared first, so that any byte the encoder does not set is a known zero. The seal comes
    // last, since its check values have to match the finished bytes.
    std::fill_n(p.image.outgoing(), 1024, uint8_t(0));
    EXPECT_TRUE(EncodeImage(p));
    SealOutgoingImage(p.image);
    return p.image;
  }

  // Answers every read request with the image's blocks.
  void AnswerReads(const ImageBuffer& image, int blocks = 16)
  {
    // Sixteen blocks of 64 bytes make up the 1024-byte image. Each answer's tick brings out the
    // next request, so every round finds exactly one.
    for (int i = 0; i < blocks; ++i) {
      const Commands sent = fake->TakeCommands();
      ASSERT_EQ(sent.size(), 1u) << i;
      const uint8_t block = sent[0];
      // Guards the offset below: a command under 0x60 would point in front of the image. For
      // example, 0x62 is answered with bytes 128 to 191.
      ASSERT_GE(block, 0x60);
      const uint8_t* data = image.outgoing() + 64 * (block - 0x60);
      fake->Receive(block, std::vector<uint8_t>(data, data + 64));
      Tick();
    }
  }

  // Acknowledges the write blocks as they come; returns what was written.
  std::vector<uint8_t> AnswerWrites()
  {
    // Collects the data of the sixteen frames, 1024 bytes when all of them come. The checks here
    // are EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    std::vector<uint8_t> image;
    SilentPeriod(); // the first block goes out at the first time-out
    for (int n = 0; n < 16; ++n) {
      EXPECT_EQ(fake->written.size(), 1u) << n;
      // Leaves the loop before back() is called on an empty list; the caller then gets a short
      // image.
      if (fake->written.empty())
        break;
      // Copied before the list is cleared, which would destroy the frame.
      const std::vector<uint8_t> frame = fake->written.back();
      fake->written.clear();
      // A frame is two 0x7E bytes, the command, the length, the data and the check bytes. The
      // command is therefore at index 2, and the 64 data bytes run from index 4 up to 68.
      EXPECT_EQ(frame[2], 0x70 + n);
      image.insert(image.end(), frame.begin() + 4, frame.begin() + 68);
      // The pager acknowledges a block by sending its command byte back. The tick then lets the
      // link send the next block.
      fake->Receive(uint8_t(0x70 + n));
      Tick();
    }
    return image;
  }
};

} // namespace

TEST_F(Transfers, ReadRequestIsResentOnceThenTheReadFails)
{
  Connect();
  const qsizetype mark = Log().size();
  form.ReadFromPagerClick();
  EXPECT_EQ(fake->TakeCommands(), Commands{0x60});
  EXPECT_EQ(f.label("LblInfoRWPager")->text(), "Reading pager. Do not remove.");
  EXPECT_FALSE(f.widget("LblInfoRWPager")->isHidden());
  // One tick short of the time-out nothing may be sent; the single tick that follows completes the
  // period and brings the resend.
  Tick(PagerLink::kSilenceTicks - 1);
  EXPECT_TRUE(fake->TakeCommands().empty());
  Tick();
  EXPECT_EQ(fake->TakeCommands(), Commands{0x60}) << "one resend";
  SilentPeriod();
  EXPECT_TRUE(fake->TakeCommands().empty());
  EXPECT_EQ(link.State(), LinkStates::Idle);
  EXPECT_EQ(LogSince(mark),
            (QStringList{LogMessages[MsgReadDataFromPager], LogMessages[MsgReadTimedOut]}));
  EXPECT_FALSE(form.ReadFromPager->isEnabled()) << "transfer menus off after a time-out";
  EXPECT_TRUE(f.widget("LblInfoRWPager")->isHidden());
}

TEST_F(Transfers, WriteTimeOutsByBlock)
{
  struct Case {
    const char* what;
    int acknowledged; // blocks acknowledged before the silence
    int resends;      // frames written again during the silence
    int failingPeriod;
  };
  const Case cases[] = {
      {"block 0x70: sent at the first time-out", 0, 1, 2},
      {"block 0x71", 1, 2, 3},
      {"block 0x7E", 14, 2, 3},
      {"block 0x7F: no resend", 15, 0, 4},
      {"after the last acknowledgement", 16, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Repair1->setChecked(true);
    Connect();
    RepairWrite();
    ASSERT_EQ(link.State(), LinkStates::Writing);
    EXPECT_TRUE(fake->written.empty()) << "the first block waits for the first time-out";
    if (c.acknowledged > 0) {
      SilentPeriod();
      fake->written.clear();
      for (int n = 0; n < c.acknowledged; ++n) {
        fake->Receive(uint8_t(0x70 + n));
        Tick();
      }
      fake->written.clear();
    }
    int resends = 0;
    int period = 0;
    const qsizetype mark = Log().size();
    while (link.State() == LinkStates::Writing && period < 6) {
      SilentPeriod();
      ++period;
      resends += int(fake->written.size());
      fake->written.clear();
      // A result frame restarts the silence but not the retry count.
      if (c.acknowledged == 16 && period == 1) {
        fake->Receive(0x4A);
        Tick();
      }
    }
    EXPECT_EQ(resends, c.resends);
    EXPECT_EQ(period, c.failingPeriod);
    // Once the pager had every block it may have stored them: said last.
    QStringList said{LogMessages[MsgWriteTimedOut]};
    if (c.acknowledged == 16)
      said << kStoredThenFailed;
    EXPECT_EQ(Log().mid(Log().size() - said.size()), said);
    EXPECT_GE(LogSince(mark).size(), 1);
    form.Repair1->setChecked(false);
  }
}

TEST_F(Transfers, DispatchByState)
{
  // One frame given to the link in a forced state, and what must follow from it. Members left out
  // of a case keep the defaults here, and designated initialisers have to follow the order of the
  // declaration.
  struct Case {
    const char* what;
    LinkStates state;
    bool probing = false;
    uint8_t frame;
    std::vector<uint8_t> data = {};
    LinkStates next;
    Commands sent = {};
    QStringList log = {};
    bool menusOff = false;
  };
  const Case cases[] = {
      {.what = "idle, absent",
       .state = LinkStates::Idle,
       .frame = 0x30,
       .next = LinkStates::Idle,
       .log = {LogMessages[MsgPagerDisconnected]},
       .menusOff = true},
      {.what = "idle, present",
       .state = LinkStates::Idle,
       .frame = 0x31,
       .next = LinkStates::Identify,
       .sent = {0x48}},
      {.what = "idle, stray block",
       .state = LinkStates::Idle,
       .frame = 0x62,
       .data = std::vector<uint8_t>(64),
       .next = LinkStates::Idle},
      {.what = "identify while probing",
       .state = LinkStates::Identify,
       .probing = true,
       .frame = 0x30,
       .next = LinkStates::Identify},
      {.what = "identify, absent",
       .state = LinkStates::Identify,
       .frame = 0x30,
       .next = LinkStates::Idle,
       .menusOff = true},
      {.what = "identify, present",
       .state = LinkStates::Identify,
       .frame = 0x31,
       .next = LinkStates::Identify,
       .sent = {0x48}},
      {.what = "identify, stray block",
       .state = LinkStates::Identify,
       .frame = 0x62,
       .data = std::vector<uint8_t>(64),
       .next = LinkStates::Identify,
       .menusOff = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Turned on before each case, so that menus found off afterwards were turned off by the frame
    // of this case.
    form.SetTransferMenus(true);
    if (c.probing) {
      // Comes before ForceState, so that the state under test is the last thing set; whatever the
      // probe sends is thrown away.
      link.BeginProbe();
      fake->TakeCommands();
    }
    link.ForceState(c.state);
    const qsizetype mark = Log().size();
    fake->Receive(c.frame, c.data);
    Tick();
    EXPECT_EQ(link.State(), c.next);
    EXPECT_EQ(fake->TakeCommands(), c.sent);
    EXPECT_EQ(LogSince(mark), c.log);
    EXPECT_EQ(form.ReadFromPager->isEnabled(), !c.menusOff);
    // EndProbe tells whether a probe was running and also ends it, so the next case starts without
    // one.
    EXPECT_EQ(link.EndProbe(), c.probing);
  }

  // "1" in Idle skips the next poll once, giving the identity a full period.
  link.ForceState(LinkStates::Idle);
  fake->Receive(0x31);
  Tick();
  fake->TakeCommands();
  // The first silent period passes without a poll; the second sends 0x32.
  SilentPeriod();
  EXPECT_TRUE(fake->TakeCommands().empty());
  SilentPeriod();
  EXPECT_EQ(fake->TakeCommands(), Commands{0x32});

  // A frame with a bad CRC changes nothing.
  link.ForceState(LinkStates::Idle);
  // The same frame with 36 A4 at its end is a valid "pager present", which would send 0x48 and
  // move the link to Identify. Here the last byte is one too high, so the frame must be dropped.
  fake->ReceiveBytes({0x7E, 0x7E, 0x31, 0x00, 0x36, 0xA5});
  Tick();
  EXPECT_EQ(link.State(), LinkStates::Idle);
  EXPECT_TRUE(fake->TakeCommands().empty());
}

TEST_F(Transfers, IdentitiesAndFirmwareSettings)
{
  // The firmware settings are checked only for an accepted pager.
  struct Case {
    std::vector<uint8_t> identity;
    QString line;
    bool accepted = false;
    QString lowcellItem = {};
    bool msgInfoEnabled = false;
    bool buzzerEnabled = false;
    bool pllEnabled = false;
    Commands sent = {};
  };
  const QString connected = LogMessages[MsgPagerConnected];
  // The minor number matters as well: 1.3.0 has the pll setting but neither the 120 sec step nor
  // the message information, 1.3.2 has those two but no pll, and 1.3.3 has all three. Among the
  // refused identities only {0, 3} gets an answer, 0x49.
  const Case cases[] = {
      {.identity = {1, 3, 2},
       .line = connected,
       .accepted = true,
       .lowcellItem = "120 sec",
       .msgInfoEnabled = true,
       .buzzerEnabled = true,
       .pllEnabled = false},
      {.identity = {1, 2},
       .line = connected,
       .accepted = true,
       .lowcellItem = "16 sec",
       .msgInfoEnabled = false,
       .buzzerEnabled = false,
       .pllEnabled = false},
      {.identity = {1, 3},
       .line = connected,
       .accepted = true,
       .lowcellItem = "16 sec",
       .msgInfoEnabled = false,
       .buzzerEnabled = true,
       .pllEnabled = true},
      {.identity = {1, 3, 3},
       .line = connected,
       .accepted = true,
       .lowcellItem = "120 sec",
       .msgInfoEnabled = true,
       .buzzerEnabled = true,
       .pllEnabled = true},
      {.identity = {1, 4}, .line = LogMessages[MsgFirmwareTooNew]},
      {.identity = {1, 1}, .line = LogMessages[MsgUnsupportedPager]},
      {.identity = {0, 3}, .line = LogMessages[MsgUnsupportedPager], .sent = {0x49}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.identity[0]) << "," << int(c.identity[1]));
    // Each case has its own window, because an identity changes lists and ticks that the next case
    // would inherit. From here on fake is this window's port, which goes away with it, so the
    // fixture's helpers for its own link do not apply in this test.
    TForm1 window(nullptr, [this](RxRing& ring) {
      auto port = std::make_unique<FakePort>(ring);
      fake = port.get();
      return port;
    });
    fake->OpenPort("fake");
    Fields& w = window.fields();
    // Set to other than their resting values, so that the checks below can see a setting being
    // reset when the firmware lacks it.
    tk::SetChecked(w.check("useInternalBuzzer"), true);
    tk::SetChecked(w.check("msgInfoMode"), true);
    tk::SelectItem(w.list("pll"), 2);
    // Skips the 0x31 exchange: the link then takes the 0x48 frame as the answer to its own
    // question.
    window.link().ForceState(LinkStates::Identify);
    fake->Receive(0x48, c.identity);
    window.link().Tick();
    EXPECT_EQ(w.widget("Memo1")->property("plainText").toString().split('\n').last(), c.line);
    EXPECT_EQ(window.WriteToPager->isEnabled(), c.accepted);
    EXPECT_EQ(window.link().State(), LinkStates::Idle);
    EXPECT_EQ(fake->TakeCommands(), c.sent);
    // What the pager said of itself is kept, accepted or not.
    const PagerSession::Identity said = window.session().LastIdentity;
    // An identity of two bytes has to be kept with minor 0, so {1, 2} becomes 1, 2, 0.
    EXPECT_EQ((std::vector<int>{said.code, said.major, said.minor}),
              (std::vector<int>{c.identity[0], c.identity[1],
                                c.identity.size() > 2 ? c.identity[2] : 0}));
    if (!c.accepted)
      continue;
    EXPECT_EQ(w.list("lowcell")->itemText(1), c.lowcellItem);
    EXPECT_EQ(w.widget("msgInfoMode")->isEnabled(), c.msgInfoEnabled);
    EXPECT_EQ(w.widget("useInternalBuzzer")->isEnabled(), c.buzzerEnabled);
    EXPECT_EQ(w.widget("pll")->isEnabled(), c.pllEnabled);
    // Disabling the setting is not enough: the choice made above, item 2, has to go back to the
    // first item.
    if (!c.pllEnabled) {
      EXPECT_EQ(w.list("pll")->currentIndex(), 0);
    }
    if (c.identity[1] < 3) {
      EXPECT_FALSE(w.check("useInternalBuzzer")->isChecked());
    }
  }
}

TEST_F(Transfers, PlainReadDecodesIntoTheWindow)
{
  const ImageBuffer pager = PagerImage();
  Connect();
  form.ReadFromPagerClick();
  AnswerReads(pager);
  EXPECT_EQ(Log().last(), LogMessages[MsgReadOk]);
  // The image holds this text padded with blanks: twelve characters typed, fourteen read back.
  EXPECT_EQ(f.edit("hellomsg1")->text(), "IN THE PAGER  ");
  EXPECT_EQ(f.edit("address2")->text(), "1000000");
  EXPECT_EQ(f.edit("channelfreq")->text(), "457.00000");
  EXPECT_EQ(link.State(), LinkStates::Idle);
  EXPECT_TRUE(form.ReadFromPager->isEnabled());
  EXPECT_TRUE(form.File1->menuAction()->isEnabled());
  EXPECT_EQ(static_cast<QProgressBar*>(f.widget("ProgressBar1"))->value(), 16);
  EXPECT_FALSE(form.SettingsModified()) << "the window holds what the pager holds";
}

// The registry holds each read and each write that reached the pager, with
// what the pager held before and holds after, recorded once the link's
// tick is over.
// Beside the pager number: each new pager's serial moved on, or the
// pager's own kept; a serial that cannot move on sends nothing.
TEST_F(Transfers, TheSerialStepOrThePagersOwnSerial)
{
  ImageBuffer pager = PagerImage();
  StoreText(pager.outgoing(), imagemap::Serial, QStringLiteral("PGR00077"));
  SealOutgoingImage(pager);
  struct Case {
    int step;
    bool keep;
    const char* inForm;
    const char* written; // nullptr: refused, nothing sent
  };
  const Case cases[] = {
      {1, false, "00000041", "00000042"}, {5, false, "0099", "0104    "},
      {3, true, "00000041", "PGR00077"},  {1, false, "SN-12", nullptr},
      {1, false, "99999999", nullptr},
  };
  // One fake pager plays every case: the registry takes each serial it
  // shows for another pager, which holds the addresses written before.
  form.SetHeldQuestion([](const QStringList&) { return true; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inForm);
    form.SerialStep->setValue(c.step);
    form.KeepSerial->setChecked(c.keep);
    EXPECT_EQ(form.SerialStep->isEnabled(), !c.keep);
    tk::SetText(f.edit("serial"), c.inForm);
    Connect();
    form.WriteToPagerClick();
    if (c.written == nullptr) {
      EXPECT_TRUE(fake->TakeCommands().empty()) << "nothing read or written";
      EXPECT_TRUE(Log().last().endsWith("nothing was sent.")) << Log().last().toStdString();
      continue;
    }
    AnswerReads(pager);
    const std::vector<uint8_t> written = AnswerWrites();
    ASSERT_EQ(written.size(), 1024u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(written.data()) + 1, 8), c.written);
    fake->Receive(0x4A);
    fake->Receive(0x4C);
    Tick();
  }
}

TEST_F(Transfers, EveryReadAndEveryWriteThatReachedThePagerIsRecorded)
{
  const ImageBuffer pager = PagerImage();
  const QByteArray asRead(reinterpret_cast<const char*>(pager.outgoing()), 1024);
  // The Pagers view, open during the work, shows each record as it is made.
  form.ShowPagersClick();
  const QAbstractItemModel* shown = form.Pagers()->Pagers->model();
  EXPECT_EQ(shown->rowCount(), 0);
  Connect();
  form.ReadFromPagerClick();
  AnswerReads(pager);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown->rowCount(), 1) << "the pager read";

  tk::SetText(f.edit("serial"), "SN000042");
  form.WriteToPagerClick();
  AnswerReads(pager);
  const std::vector<uint8_t> written = AnswerWrites();
  fake->Receive(0x4A);
  fake->Receive(0x4C);
  Tick();

  // The same pager again, now holding what was written.
  ImageBuffer holds;
  std::memcpy(holds.outgoing(), written.data(), 1024);
  form.WriteToPagerClick();
  AnswerReads(holds);
  SilentPeriod();
  fake->Receive(0x30); // the pager taken out mid-write
  Tick();

  QString error;
  auto registry = Registry::Open(DefaultRegistryPath(), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  // Each write's start is down before its first block; how it ended is
  // recorded once the tick is over (the first one's while the second
  // waited for its guard, the window going on meanwhile).
  const auto started = registry->History(QStringLiteral("SN000042"));
  ASSERT_EQ(started.size(), 3u);
  EXPECT_EQ(started[0].result, RegistryEvent::Result::Started);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown->rowCount(), 1) << "one pager, read and then written a new serial";
  const auto history = registry->History(QStringLiteral("SN000042"));
  ASSERT_EQ(history.size(), 3u) << "the read, and each write once";
  const RegistryEntry& failed = history[0];
  EXPECT_EQ(failed.kind, RegistryEvent::Kind::Write);
  EXPECT_EQ(failed.result, RegistryEvent::Result::Failed);
  EXPECT_EQ(failed.reason, LogMessages[MsgWriteFailed]);
  const RegistryEntry& done = history[1];
  EXPECT_EQ(done.result, RegistryEvent::Result::Done);
  EXPECT_EQ(done.serialBefore, SerialOf(pager.outgoing()));
  EXPECT_EQ(done.serial, "SN000042");
  EXPECT_TRUE(done.backupFile.startsWith(backups.path()));
  EXPECT_EQ(done.rows.at(1).address, 1000000u);
  const auto images = registry->Images(done.id);
  ASSERT_TRUE(images.has_value());
  EXPECT_EQ(images->first, asRead);
  EXPECT_EQ(images->second, QByteArray(reinterpret_cast<const char*>(written.data()), 1024));

  const auto reads = registry->History(SerialOf(pager.outgoing()));
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads.back().kind, RegistryEvent::Kind::Read);
  EXPECT_EQ(reads.back().rows.at(1).address, 1000000u);
}

// Another desk's write onto another pager (read as OTHER001): `image` with
// the serial given.
void RecordAnotherPager(QByteArray image, const char* serial)
{
  QString error;
  auto registry = Registry::Open(DefaultRegistryPath(), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  RegistryEvent other;
  other.kind = RegistryEvent::Kind::Write;
  other.at = QDateTime::currentDateTimeUtc();
  other.desk = QStringLiteral("desk-2/tech");
  other.imageRead = QByteArray(1024, '\0');
  std::memcpy(other.imageRead.data() + 1, "OTHER001", 8);
  std::memcpy(image.data() + 1, serial, 8);
  other.imageWritten = image;
  ASSERT_TRUE(registry->Record(other).ok);
}

// The registry lives on a thread of its own: while the guard asks it, the
// window's events go on, and the notice says what the write waits for.
TEST_F(Transfers, AWriteAskingTheRegistrySaysSoWhileTheWindowGoesOn)
{
  const ImageBuffer pager = PagerImage();
  Connect();
  form.WriteToPagerClick();
  QString notice;
  bool shown = false;
  QTimer::singleShot(0, &form, [&] {
    notice = f.label("LblInfoRWPager")->text();
    shown = !f.widget("LblInfoRWPager")->isHidden();
  });
  AnswerReads(pager);
  EXPECT_EQ(notice, "Checking the pager registry...") << "the window's events ran meanwhile";
  EXPECT_TRUE(shown);
  EXPECT_EQ(link.State(), LinkStates::Writing);
  EXPECT_EQ(f.label("LblInfoRWPager")->text(), LogMessages[MsgWritingPagerNotice]);
}

// A serial another pager holds is refused before anything is sent, in
// the log and in a message box.
TEST_F(Transfers, ASerialAnotherPagerHoldsIsRefused)
{
  const ImageBuffer pager = PagerImage();
  RecordAnotherPager(QByteArray(1024, '\0'), "SN000042");
  QString noticed;
  form.SetRefusalNotice([&](const QString& why) { noticed = why; });
  tk::SetText(f.edit("serial"), "SN000042");
  Connect();
  form.WriteToPagerClick();
  AnswerReads(pager);
  EXPECT_TRUE(noticed.startsWith("Serial SN000042 is on another pager (written "))
      << noticed.toStdString();
  EXPECT_EQ(Log().last(), noticed);
  EXPECT_EQ(link.State(), LinkStates::Idle);
  SilentPeriod();
  EXPECT_TRUE(fake->TakeCommands().empty()) << "no block sent";
}

// The address guard: another pager holding an address of the write is
// asked about; Cancel sends nothing, "Write anyway" writes and marks it
// shared.
TEST_F(Transfers, AnAddressAnotherPagerHoldsIsAskedAbout)
{
  const ImageBuffer pager = PagerImage();
  RecordAnotherPager(QByteArray(reinterpret_cast<const char*>(pager.outgoing()), 1024), "SN12AB34");
  const QString address = f.edit("address1")->text();
  QStringList asked;
  bool answer = false;
  form.SetHeldQuestion([&](const QStringList& lines) {
    asked = lines;
    return answer;
  });
  Connect();
  form.WriteToPagerClick();
  AnswerReads(pager);
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_TRUE(
      asked.contains(QStringLiteral("Address %1 is on pager SN12AB34 (written %2 at desk-2/tech).")
                         .arg(address, QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd"))))
      << asked.join('|').toStdString();
  SilentPeriod();
  EXPECT_TRUE(fake->TakeCommands().empty()) << "nothing written";
  EXPECT_TRUE(form.WriteToPager->isEnabled());

  answer = true;
  form.WriteToPagerClick();
  AnswerReads(pager);
  AnswerWrites();
  fake->Receive(0x4A);
  fake->Receive(0x4C);
  Tick();
  EXPECT_EQ(Log().last(), LogMessages[MsgWriteCompleted]);
  QString error;
  auto registry = Registry::Open(DefaultRegistryPath(), &error);
  ASSERT_NE(registry, nullptr);
  EXPECT_TRUE(registry->IsShared(address.toUInt())) << "confirmed once, it stays marked";
}

TEST_F(Transfers, ReadFailures)
{
  const ImageBuffer pager = PagerImage();
  ImageBuffer corrupt = pager;
  corrupt.outgoing()[100] ^= 1;
  struct Case {
    const char* what;
    std::function<void()> act;
    QStringList tail;
    bool menusOn;
    QString outcome; // at the window's foot
  };
  const auto before = StoredSettings(f);
  const Case cases[] = {
      {"wrong block",
       [&] {
         fake->TakeCommands();
         fake->Receive(0x61, std::vector<uint8_t>(64));
         Tick();
       },
       {LogMessages[MsgCommunicationError], LogMessages[MsgReadFailed]},
       true,
       "\u2716 Read failed: Communication error!"},
      {"short block",
       [&] {
         fake->TakeCommands();
         fake->Receive(0x60, std::vector<uint8_t>(10));
         Tick();
       },
       {LogMessages[MsgCommunicationError], LogMessages[MsgReadFailed]},
       true,
       "\u2716 Read failed: Communication error!"},
      {"pager removed",
       [&] {
         fake->TakeCommands();
         fake->Receive(0x30);
         Tick();
       },
       {LogMessages[MsgReadFailed]},
       false,
       "\u2716 Read failed."},
      {"bad checksum",
       [&] { AnswerReads(corrupt); },
       {LogMessages[MsgReadBadChecksum]},
       true,
       "\u2716 Read failed: Read eeprom: incorrect checksum!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connect();
    form.ReadFromPagerClick();
    c.act();
    EXPECT_EQ(Log().mid(Log().size() - c.tail.size()), c.tail);
    EXPECT_EQ(link.State(), LinkStates::Idle);
    EXPECT_EQ(form.ReadFromPager->isEnabled(), c.menusOn);
    EXPECT_EQ(form.TransferOutcome->text(), c.outcome);
    EXPECT_FALSE(form.TransferOutcome->property("succeeded").toBool());
    EXPECT_EQ(Differences(before, StoredSettings(f)), QStringList()) << "settings unchanged";
  }
}

TEST_F(Transfers, WriteReadsTheHardwareFirstThenWritesTheWindowSettings)
{
  const ImageBuffer pager = PagerImage();
  tk::SetText(f.edit("hellomsg1"), "FROM THE SHOP");
  tk::SetText(f.edit("address4"), "2004100");
  tk::SelectItem(f.list("autoinc3"), 8);
  EXPECT_TRUE(form.SettingsModified());
  Connect();
  const qsizetype mark = Log().size();
  form.WriteToPagerClick();
  EXPECT_TRUE(form.TransferOutcome->text().isEmpty()) << "this write's outcome is not yet";
  EXPECT_EQ(f.edit("TxtPagerNumber")->text(), "1");
  AnswerReads(pager);
  // Only the hardware settings came from the pager.
  EXPECT_EQ(f.list("lcd_opa")->currentIndex(), 4);
  EXPECT_EQ(f.edit("bs1")->text(), "12");
  EXPECT_EQ(f.edit("bs3")->text(), "50");
  EXPECT_EQ(f.list("clko")->currentIndex(), 0);
  EXPECT_EQ(f.edit("address2")->text(), "2004008");
  EXPECT_EQ(f.label("LblInfoRWPager")->text(), "Writing pager. Do not remove.");
  EXPECT_EQ(f.edit("address3")->text(), "2004024") << "advanced by its step for the next pager";

  const std::vector<uint8_t> written = AnswerWrites();
  ImageBuffer check;
  std::memcpy(check.incoming(), written.data(), 1024);
  EXPECT_TRUE(AcceptIncomingImage(check)) << "the pager gets a sealed image";
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&written[46]), 13), "FROM THE SHOP");
  fake->Receive(0x4A);
  fake->Receive(0x4C);
  Tick();
  QStringList lines = LogSince(mark);
  ASSERT_GE(lines.size(), 3);
  EXPECT_TRUE(lines.takeAt(2).startsWith(BackupText::Saved.arg(backups.path())));
  EXPECT_EQ(lines, (QStringList{LogMessages[MsgReadDataFromPager], LogMessages[MsgReadOk],
                                LogMessages[MsgWriteToPager], LogMessages[MsgWritingEeprom],
                                LogMessages[MsgWriteSucceeded], LogMessages[MsgVerifySucceeded],
                                LogMessages[MsgWriteCompleted]}));
  EXPECT_EQ(form.TransferOutcome->text(), "\u2714 Write succeeded: written and verified.");
  EXPECT_TRUE(form.TransferOutcome->property("succeeded").toBool());
  EXPECT_TRUE(form.WriteToPager->isEnabled());
  EXPECT_FALSE(form.SettingsModified()) << "written, the next pager's addresses included";

  // A second write to the same pager keeps the pager number.
  tk::SelectItem(f.list("autoinc3"), 0);
  form.Repair1->setChecked(true);
  form.WriteToPagerClick();
  EXPECT_EQ(f.edit("TxtPagerNumber")->text(), "1");
  form.session().read_write_stopClick();
  Connect();
  form.WriteToPagerClick();
  EXPECT_EQ(f.edit("TxtPagerNumber")->text(), "2") << "the next pager";
}

TEST_F(Transfers, WriteWithRepairWritesTheWindowHardwareAndEndsByThePagerResults)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> results;
    QStringList tail;
    QString outcome; // at the window's foot, once the write ended
  };
  const QString mayHold = " The pager may hold the new settings: read it to see what it holds.";
  const Case cases[] = {
      {"J without L",
       {0x4A},
       {LogMessages[MsgWritingEeprom], LogMessages[MsgWriteSucceeded]},
       "\u2716 Write failed. Operation cancelled." + mayHold},
      // Failed once the pager had every block: it may hold them.
      {"K",
       {0x4B},
       {LogMessages[MsgWritingEeprom], LogMessages[MsgCannotWrite], LogMessages[MsgWriteFailed],
        kStoredThenFailed},
       "\u2716 Write failed. Cannot write eeprom!" + mayHold},
      // Not a success in any colour: the verify failed.
      {"J then M",
       {0x4A, 0x4D},
       {LogMessages[MsgWriteSucceeded], LogMessages[MsgVerifyFailed], LogMessages[MsgWriteFailed],
        kStoredThenFailed},
       "\u2716 Write failed. Verify eeprom failed!" + mayHold},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Repair1->setChecked(true);
    tk::SetText(f.edit("bs1"), "21");
    Connect();
    RepairWrite();
    EXPECT_EQ(Log().last(), LogMessages[MsgWriteToPager]) << "after the read for the backup";
    EXPECT_EQ(f.edit("bs1")->text(), "21") << "the read took nothing over";
    const std::vector<uint8_t> written = AnswerWrites();
    EXPECT_EQ(written[296] >> 4, 10) << "bs1 21 >> 2 = 5, reversed";
    for (uint8_t r : c.results)
      fake->Receive(r);
    Tick();
    EXPECT_EQ(Log().mid(Log().size() - c.tail.size()), c.tail);
    if (c.results.size() == 1 && c.results[0] == 0x4A) {
      EXPECT_EQ(link.State(), LinkStates::Writing) << "J alone does not end the write";
      form.session().read_write_stopClick();
    }
    EXPECT_EQ(form.TransferOutcome->text(), c.outcome);
    EXPECT_FALSE(form.TransferOutcome->property("succeeded").toBool());
  }
}

TEST_F(Transfers, PagerRemovedOrWrongAcknowledgementDuringAWrite)
{
  form.Repair1->setChecked(true);
  struct Case {
    uint8_t frame;
    QStringList tail;
    bool menusOn;
  };
  // Block 0x70 is the one waiting for its acknowledgement. 0x30 says the pager is gone, so the
  // menus go off; 0x72 acknowledges the wrong block, but the pager is still there and the menus
  // stay on.
  const Case cases[] = {
      {0x30, {LogMessages[MsgWriteFailed]}, false},
      {0x72, {LogMessages[MsgCommunicationError], LogMessages[MsgWriteFailed]}, true},
  };
  for (const Case& c : cases) {
    Connect();
    RepairWrite();
    SilentPeriod();
    fake->Receive(c.frame);
    Tick();
    EXPECT_EQ(Log().mid(Log().size() - c.tail.size()), c.tail);
    EXPECT_EQ(form.WriteToPager->isEnabled(), c.menusOn);
    EXPECT_TRUE(std::all_of(f.image.outgoing(), f.image.outgoing() + 1024, [](uint8_t b) {
      return b == 0;
    })) << "a failed write zeroes the outgoing image";
  }
}

TEST_F(Transfers, StopDuringTheReadBeforeAWriteEndsBoth)
{
  const ImageBuffer pager = PagerImage();
  Connect();
  form.WriteToPagerClick();
  EXPECT_EQ(link.State(), LinkStates::Reading);
  EXPECT_FALSE(form.Help1->menuAction()->isEnabled());
  // The stop comes while block 0x60 is still unanswered, so it has to end the read and also drop
  // the write that was to follow.
  form.session().read_write_stopClick();
  EXPECT_EQ(Log().last(), LogMessages[MsgCancelled]);
  EXPECT_EQ(link.State(), LinkStates::Idle);
  EXPECT_TRUE(form.Help1->menuAction()->isEnabled());
  // Late answers are ignored; a later read is a plain read.
  fake->Receive(0x60, std::vector<uint8_t>(64));
  Tick();
  // Removes the request left over from the stopped read; AnswerReads would otherwise find two
  // commands in its first round.
  fake->TakeCommands();
  form.ReadFromPagerClick();
  AnswerReads(pager);
  // Shows that the write was forgotten: a read ahead of a write would have taken only hardware
  // settings and left the greeting alone.
  EXPECT_EQ(f.edit("hellomsg1")->text(), "IN THE PAGER  ");
  EXPECT_TRUE(fake->written.empty()) << "nothing written";
  EXPECT_EQ(link.State(), LinkStates::Idle);
}

TEST_F(Transfers, FrequencyTypedButNeverLeftIsNormalisedBeforeSealing)
{
  form.Repair1->setChecked(true);
  Connect();
  // Set by the program without any focus change, so the rule for leaving the field does not run.
  // The write has to complete the value itself, from 45 to 450.00000, before the image is encoded,
  // or the check values would not fit.
  tk::SetText(f.edit("channelfreq"), "45");
  RepairWrite();
  const std::vector<uint8_t> written = AnswerWrites();
  ImageBuffer check;
  std::memcpy(check.incoming(), written.data(), 1024);
  EXPECT_TRUE(AcceptIncomingImage(check));
  EXPECT_EQ(f.edit("channelfreq")->text(), "450.00000");
}

TEST_F(Transfers, RefusalsBeforeAnythingIsSent)
{
  form.Repair1->setChecked(true);
  Connect();
  // Gives row 2 an address that another row already holds.
  tk::SetText(f.edit("address2"), "2004000");
  form.WriteToPagerClick();
  EXPECT_EQ(Log().last(), LogMessages[MsgAddressUsed]);
  tk::SetText(f.edit("address2"), "7");
  const qsizetype mark = Log().size();
  form.WriteToPagerClick();
  EXPECT_EQ(Log().size(), mark) << "an invalid address stops silently";
  EXPECT_EQ(link.State(), LinkStates::Idle);
  // Repair is ticked, but even then a started write would send its first block only after a silent
  // period, so one is waited out.
  SilentPeriod();
  EXPECT_TRUE(fake->written.empty());
}

// A field that must hold a number and holds none ends the write after its
// read, inside the link's tick: reported once, nothing sent, the command
// ended as a refusal, and no exception leaves the tick.
TEST_F(Transfers, ANumberThatIsNoNumberEndsTheWriteAfterItsRead)
{
  std::vector<QString> reports;
  const tk::ErrorReporter previous =
      tk::SetErrorReporter([&](const QString& m) { reports.push_back(m); });
  form.Repair1->setChecked(true);
  Connect();
  tk::SetText(f.edit("lcdholdtime"), "");
  RepairWrite();
  EXPECT_EQ(reports, std::vector<QString>{"'' is not a valid integer value"});
  EXPECT_EQ(link.State(), LinkStates::Idle);
  SilentPeriod();
  SilentPeriod();
  EXPECT_TRUE(fake->written.empty()) << "no block sent";
  EXPECT_FALSE(f.TransferRunning);
  tk::SetErrorReporter(previous);
}

// The pager's memory is kept before every write: as read before a plain
// write, read for it alone before a repair, and a write that cannot keep it
// sends nothing.
TEST_F(Transfers, TheBackupBeforeEveryWrite)
{
  const ImageBuffer pager = PagerImage();
  ImageBuffer corrupt = pager;
  corrupt.outgoing()[100] ^= 1;
  // Looks into the folder anew at each call, so it can be used before and after each part of the
  // test.
  auto backupFiles = [&] { return QDir(backups.path()).entryList({"*.bin"}, QDir::Files); };
  auto fileBytes = [&](const QString& name) {
    QFile file(QDir(backups.path()).filePath(name));
    // A file that cannot be opened gives an empty array, which does not match the 1024 bytes
    // expected.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  auto bytesOf = [](const ImageBuffer& image) {
    return QByteArray(reinterpret_cast<const char*>(image.outgoing()), 1024);
  };

  // A plain write: the read ahead of it is kept, named by serial, number and time.
  tk::SetText(f.edit("TxtPagerNumber"), "41");
  Connect();
  form.WriteToPagerClick();
  AnswerReads(pager);
  ASSERT_EQ(backupFiles().size(), 1);
  EXPECT_EQ(fileBytes(backupFiles()[0]), bytesOf(pager));
  EXPECT_TRUE(
      backupFiles()[0].contains(QRegularExpression("^\\d{8}T\\d{6}\\.\\d{3}Z_00000000_42\\.bin$")))
      << backupFiles()[0].toStdString();
  EXPECT_EQ(link.State(), LinkStates::Writing);
  // Each part stops its write once the backup has been checked, so that the next part can begin
  // from an idle link.
  form.session().read_write_stopClick();

  // Repairing, with a pager whose check values are bad: kept as read, and
  // nothing of it taken into the form.
  form.Repair1->setChecked(true);
  // Differs from the 12 in the pager's image, so that taking over the pager's hardware settings
  // would show.
  tk::SetText(f.edit("bs1"), "21");
  // The earlier backup is removed, so that the one file found afterwards is the one made by this
  // write.
  for (const QString& name : backupFiles())
    QFile::remove(QDir(backups.path()).filePath(name));
  Connect();
  form.WriteToPagerClick();
  AnswerReads(corrupt);
  ASSERT_EQ(backupFiles().size(), 1);
  EXPECT_EQ(fileBytes(backupFiles()[0]), bytesOf(corrupt));
  EXPECT_EQ(f.edit("bs1")->text(), "21");
  EXPECT_EQ(link.State(), LinkStates::Writing);
  form.session().read_write_stopClick();

  // Repairing a pager that does not answer: said, and the write goes on.
  Connect();
  form.WriteToPagerClick();
  // The first period sends the read request again and the second gives it up. A plain write would
  // end there; a repair goes on to Writing.
  SilentPeriod();
  SilentPeriod();
  EXPECT_EQ(Log().last(), LogMessages[MsgWriteToPager]);
  EXPECT_TRUE(Log().contains(BackupText::NoBackup.arg(BackupText::ReadFailed)));
  EXPECT_EQ(link.State(), LinkStates::Writing);
  form.session().read_write_stopClick();
  form.Repair1->setChecked(false);

  // A backup that cannot be written: the write does not start.
  QFile blocker(backups.filePath("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  form.session().BackupDirectory = backups.filePath("not-a-folder/backups");
  const QString lcdOpa = f.list("lcd_opa")->currentText();
  Connect();
  form.WriteToPagerClick();
  AnswerReads(pager);
  EXPECT_EQ(Log().last(),
            BackupText::NotWritten.arg(form.session().BackupDirectory, "cannot make the folder"));
  // Two periods are more than the first block of a started write would wait, so an empty list of
  // frames shows that the write did not begin.
  SilentPeriod();
  SilentPeriod();
  EXPECT_TRUE(fake->written.empty()) << "no write block";
  EXPECT_EQ(link.State(), LinkStates::Idle);
  EXPECT_EQ(f.list("lcd_opa")->currentText(), lcdOpa) << "nothing taken over";
  EXPECT_TRUE(form.WriteToPager->isEnabled());
}

// Help > Record link trace: a file chosen, lines while it runs, a cancelled
// dialog or an unwritable file leaving it off with one line, a full disk
// mid-trace stopping it without harm to the transfer.
TEST_F(Transfers, RecordingTheLinkTrace)
{
  QTemporaryDir dir;
  QString answer;
  // Answers in place of the file dialog. It returns whatever answer holds at that moment, so each
  // part sets answer before it ticks.
  form.SetFileChooser([&](TForm1::FileDialogKind kind) {
    EXPECT_EQ(kind, TForm1::FileDialogKind::Trace);
    return answer;
  });
  // Sets the tick and then calls the handler, which acts on it and takes it off again when no
  // trace can be started.
  auto tick = [&](bool on) {
    form.RecordLinkTrace->setChecked(on);
    form.RecordLinkTraceClick();
  };

  answer = ""; // cancelled
  tick(true);
  EXPECT_FALSE(form.RecordLinkTrace->isChecked());

  // The folder "missing" does not exist, so the file cannot be opened for writing.
  answer = dir.filePath("missing/trace.txt");
  tick(true);
  EXPECT_FALSE(form.RecordLinkTrace->isChecked());
  EXPECT_TRUE(Log().last().startsWith("Link trace stopped: cannot write " + answer + " ("))
      << Log().last().toStdString();

  answer = dir.filePath("trace.txt");
  tick(true);
  EXPECT_TRUE(form.RecordLinkTrace->isChecked());
  EXPECT_EQ(Log().last(), TraceText::Recording.arg(answer));
  // Gives the trace its traffic: the pager's 0x31, the link's question 0x48 and the pager's
  // identity.
  Connect();
  // The trace is stopped before the file is read, so that the lines looked for below have all been
  // written out.
  tick(false);
  EXPECT_EQ(Log().last(), TraceText::Stopped);
  QFile file(answer);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString text = QString::fromUtf8(file.readAll());
  // Each line holds the direction, the bytes of the frame and a reading of them, with tabs
  // between. In the frame 31 is the command, 00 says that no data follows, and 36 A4 are the check
  // bytes; the identity frame has 02 there and its two data bytes 01 03.
  EXPECT_TRUE(text.contains("\tin\t7E 7E 31 00 36 A4\tstatus: pager present\n"));
  EXPECT_TRUE(text.contains("\tout\t7E 7E 48 00 84 65\tidentify\n"));
  EXPECT_TRUE(text.contains("\tin\t7E 7E 48 02 01 03 86 6D\tidentity 1 3\n"));

  // A full disk while a read runs: one line, the trace off, the read goes on.
  answer = "/dev/full";
  tick(true);
  form.ReadFromPagerClick();
  EXPECT_FALSE(form.RecordLinkTrace->isChecked());
  // Counts the lines for this file: the frames that follow the failed one must not report it
  // again.
  EXPECT_EQ(Log().filter("Link trace stopped: cannot write /dev/full").size(), 1);
  // The link moves only when ticked, so the read can wait while the image is being made here.
  AnswerReads(PagerImage());
  EXPECT_EQ(Log().last(), LogMessages[MsgReadOk]);
  EXPECT_FALSE(form.trace().IsOpen());
}
