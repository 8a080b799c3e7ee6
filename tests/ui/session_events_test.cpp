// How a read or write command ends, as the session tells whoever drives it
// (the command line): one typed end per command, whatever ended it, and
// the progress of each transfer named by what it is for.

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "codec/encoder.h"
#include "fake_port.h"
#include "image/image_buffer.h"
#include "link/pager_link.h"
#include "session/pager_session.h"
#include "settings/field_names.h"
#include "settings/settings_form.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Everything the session tells its host, as text in order.
class RecordingHost : public SessionHost {
public:
  std::vector<std::string> said;
  // The repair case sets this before its click; the session reads it through RepairTicked.
  bool repair = false;

  void SetTransferMenus(bool) override {}
  void SetMainMenus(bool) override {}
  bool RepairTicked() const override { return repair; }
  void TransferProgress(TransferStep step, int blocksDone) override
  {
    // The first and the last block of each transfer.
    if (blocksDone != 1 && blocksDone != kBlocks)
      return;
    // Indexed by the number of the TransferStep, so the order here has to follow that enum; a step
    // added there needs a name here, or the index runs past the array.
    const char* names[] = {"reading", "reading before write", "writing"};
    said.push_back(std::string(names[int(step)]) + " " + std::to_string(blocksDone));
  }
  void ReadCommandEnded(ReadResult result) override
  {
    const char* names[] = {"read ok", "read bad checksum", "read failed"};
    said.push_back(names[int(result)]);
  }
  void WriteCommandEnded(WriteEnd end) override
  {
    // Ordered as WriteEnd is, for the same reason as the steps above.
    const char* names[] = {"written",     "write refused", "write without backup",
                           "read failed", "write failed",  "write stopped"};
    said.push_back(names[int(end)]);
  }
};

// A session on a fake port, a fresh one for each case.
struct SessionRig {
  // The order of these members is the order in which they are built, and each is made from earlier
  // ones: the session from the form's fields and the host, the link from the session, the port,
  // the ring and the form's image.
  SettingsForm form;
  RecordingHost host;
  RxRing ring;
  FakePort port{ring};
  PagerSession session{form.fields(), host};
  PagerLink link{session, port, ring, form.fields().image};
  QTemporaryDir backups;
  ImageBuffer pager;

  // This is not a gtest fixture, so each test calls SetUp itself. A failed ASSERT_TRUE leaves only
  // this function.
  void SetUp()
  {
    session.SetLink(link);
    session.BackupDirectory = backups.path();
    port.OpenPort("fake");
    // The pager's memory: the form's own settings, sealed.
    ASSERT_TRUE(EncodeImage(form.fields()));
    // The seal goes on the rig's copy, so that a read answered from it carries valid check values.
    std::copy_n(form.fields().image.outgoing(), imagemap::kImageSize, pager.outgoing());
    SealOutgoingImage(pager);
  }

  void Tick(int n = 1)
  {
    for (int i = 0; i < n; ++i)
      link.Tick();
  }
  // Answers the read requests as they come, up to `blocks` of them.
  void AnswerReads(int blocks = kBlocks)
  {
    for (int i = 0; i < blocks; ++i) {
      const auto sent = port.TakeCommands();
      ASSERT_EQ(sent.size(), 1u) << i;
      // The distance from CmdReadBlock is the block index: a request of CmdReadBlock + 2 is
      // answered with the kBlockBytes bytes that start at 2 * kBlockBytes.
      const uint8_t* data = pager.outgoing() + kBlockBytes * (sent[0] - CmdReadBlock);
      port.Receive(sent[0], std::vector<uint8_t>(data, data + kBlockBytes));
      // In this tick the link takes the block and sends its next request, which the next round
      // finds; hence exactly one command a round.
      Tick();
    }
  }
  // Acknowledges every block, then the pager's results.
  void AnswerWrites(const std::vector<uint8_t>& results)
  {
    Tick(PagerLink::kSilenceTicks); // the first block goes at the first time-out
    for (int n = 0; n < kBlocks; ++n) {
      port.written.clear();
      port.Receive(uint8_t(CmdWriteBlock + n));
      Tick();
    }
    for (uint8_t result : results) {
      port.Receive(result);
      Tick();
    }
  }
};

} // namespace

TEST(SessionEvents, EachCommandEndsOnceWithItsResult)
{
  using Said = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(SessionRig&)> run;
    Said said;
  };
  // Each expected list is compared whole, so a second end, a missing one or one out of order fails
  // the case.
  const Case cases[] = {
      {"a read answered",
       [](SessionRig& t) {
         t.session.ReadFromPagerClick();
         t.AnswerReads();
       },
       {"reading 1", "reading 16", "read ok"}},
      {"a read nobody answers",
       [](SessionRig& t) {
         t.session.ReadFromPagerClick();
         // Two silent periods bring the resend and the failure; the third would show a second end
         // if one came.
         t.Tick(3 * PagerLink::kSilenceTicks);
       },
       {"read failed"}},
      {"a read stopped",
       [](SessionRig& t) {
         t.session.ReadFromPagerClick();
         // Blocks 2 and 3 are answered too, but the host records only the first and the last, so
         // the list shows just "reading 1".
         t.AnswerReads(3);
         t.session.read_write_stopClick();
         t.Tick(3 * PagerLink::kSilenceTicks);
       },
       {"reading 1", "read failed"}},
      {"a write stored and verified",
       [](SessionRig& t) {
         t.session.WriteToPagerClick();
         t.AnswerReads();
         t.AnswerWrites({AnsWriteSucceeded, AnsVerifySucceeded});
       },
       {"reading before write 1", "reading before write 16", "writing 1", "writing 16", "written"}},
      {"a write the pager fails to verify",
       [](SessionRig& t) {
         t.session.WriteToPagerClick();
         t.AnswerReads();
         t.AnswerWrites({AnsWriteSucceeded, AnsVerifyFailed});
       },
       {"reading before write 1", "reading before write 16", "writing 1", "writing 16",
        "write failed"}},
      {"a write whose read ahead of it fails",
       [](SessionRig& t) {
         t.session.WriteToPagerClick();
         t.AnswerReads(2);
         t.port.Receive(AnsPagerAbsent);
         t.Tick();
       },
       {"reading before write 1", "read failed"}},
      {"a write whose backup cannot be kept",
       [](SessionRig& t) {
         t.session.BackupDirectory = t.backups.filePath("a-file/backups");
         // A plain file now stands where the backup path needs a folder, so the folder cannot be
         // made. It has to be there before the write reaches its backup.
         QFile(t.backups.filePath("a-file")).open(QIODevice::WriteOnly);
         t.session.WriteToPagerClick();
         t.AnswerReads();
       },
       {"reading before write 1", "reading before write 16", "write without backup"}},
      {"a write the checks refuse",
       [](SessionRig& t) {
         tk::SetText(t.form.fields().edit("address1"), "");
         t.session.WriteToPagerClick();
       },
       {"write refused"}},
      {"a write stopped while it writes",
       [](SessionRig& t) {
         t.session.WriteToPagerClick();
         t.AnswerReads();
         t.session.read_write_stopClick();
         t.Tick(4 * PagerLink::kSilenceTicks);
       },
       {"reading before write 1", "reading before write 16", "write stopped"}},
      {"a repair whose read for the backup fails goes on",
       [](SessionRig& t) {
         t.host.repair = true;
         t.session.WriteToPagerClick();
         // Ticks only until the link leaves Reading, because AnswerWrites counts a full silent
         // period from the start of the write. The bound ends the loop if the state does not
         // change.
         for (int i = 0; i < 3 * PagerLink::kSilenceTicks && t.link.State() == LinkStates::Reading;
              ++i)
           t.Tick();
         t.AnswerWrites({AnsWriteSucceeded, AnsVerifySucceeded});
       },
       {"writing 1", "writing 16", "written"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionRig t;
    t.SetUp();
    c.run(t);
    EXPECT_EQ(t.host.said, c.said);
    EXPECT_EQ(t.link.State(), LinkStates::Idle);
  }
}

// A series that moves every address on by the distance between the rows:
// no row is ever said to take an address already used on its way there.
TEST(SessionEvents, AddressesMoveOnWithoutPassingDuplicates)
{
  SessionRig t;
  t.SetUp();
  Fields& f = t.form.fields();
  QStringList log;
  t.form.SetLogSink([&](const QString& line) { log << line; });
  for (int n = 1; n <= names::kRows; ++n) {
    // The rows get 2004000, 2004008, 2004016 and so on, and list item 8 steps each by 8. Row 1
    // thus moves to 2004008, the address row 2 held before the move, and that must not be logged
    // as a duplicate.
    tk::SetText(f.edit(names::Address(n)), QString::number(2004000 + 8 * (n - 1)));
    tk::SelectItem(f.list(names::AutoInc(n)), 8);
  }
  t.session.WriteToPagerClick();
  t.AnswerReads();
  t.AnswerWrites({AnsWriteSucceeded, AnsVerifySucceeded});
  ASSERT_EQ(t.host.said.back(), "written");
  EXPECT_FALSE(log.contains(LogMessages[MsgAddressUsed])) << log.join('|').toStdString();
  for (int n = 1; n <= names::kRows; ++n)
    EXPECT_EQ(f.edit(names::Address(n))->text(), QString::number(2004008 + 8 * (n - 1))) << n;
}
