/*
 * Runs the conversation with the cradle and its pager: identifying the pager, reading its image
 * block by block and writing one back. Com_clockTimer drives it, feeding received bytes to the
 * parser, whose frames go to DispatchFrame, and then letting TimeOutRules repeat or give up.
 * LinkState selects what both do; RetryCount and the current block command carry a transfer from
 * tick to tick. A write normally begins with a read, so WriteToPagerClick runs twice, the second
 * time from FinishRead.
 */
#include "link/transfers.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "image/chip_values.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "image/image_buffer.h"
#include "image/value_text.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/range_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>
#include <cstring>

using namespace imagemap;

namespace {

constexpr uint8_t kLastReadBlock = 0x6F;
constexpr uint8_t kLastWriteBlock = 0x7F;
constexpr int kSupportedIdentity = 1;

void ZeroOutgoing(Fields& f)
{
  std::fill_n(f.image.outgoing(), kImageSize, uint8_t(0));
}

} // namespace

PagerLink::PagerLink(Fields& f, LinkWindow& window, Port& port, RxRing& ring)
    : f_(f), window_(window), port_(port), ring_(ring)
{
}

// Replaces the frame in tx. During a write that frame is the block a time-out repeats, so no
// command may be sent through here in the Writing state.
bool PagerLink::SendCommand(uint8_t command)
{
  BuildCommandFrame(tx, command);
  return port_.WritePort(tx.TxFrame.data(), tx.TxFrameLength);
}

void PagerLink::SendTxFrame()
{
  port_.WritePort(tx.TxFrame.data(), tx.TxFrameLength);
}

void PagerLink::Com_clockTimer()
{
  // Bytes stay in the ring until the receive thread reports the driver empty. The exchange takes
  // and clears that report in one step, so one set just afterwards is kept for the next tick. Even
  // the bytes of a damaged frame restart the silence count.
  if (ring_.RxDrained.exchange(false)) {
    ParseReceivedBytes(ring_, parser, [this] { DispatchFrame(); });
    SilenceTicks = 0;
  }
  TimeOutRules();
}

void PagerLink::TimeOutRules()
{
  if (++SilenceTicks < kSilenceTicks)
    return;
  SilenceTicks = 0;
  switch (LinkState) {
  case LinkStates::Identify:
    if (SkipNextPoll)
      SkipNextPoll = false;
    else
      SendCommand(CmdStatusPoll);
    break;
  case LinkStates::Reading:
    // Each block is asked for at most twice: the first sending leaves RetryCount at 1, one silence
    // repeats the command and makes it 2, and the next ends the read.
    if (RetryCount >= 2) {
      TimedOut = true;
      FinishRead(false);
      window_.SetTransferMenus(false);
    } else {
      SendCommand(ReadBlockCommand);
      ++RetryCount;
    }
    break;
  case LinkStates::Writing:
    // A block between the first and the last is sent with RetryCount 0, so two silences repeat it
    // and the third gives up. The last block is never repeated: three silences are waited out and
    // the fourth gives up, before its acknowledgement and, with the count restarted, after it.
    if (RetryCount < 2) {
      if (WriteBlockCommand < kLastWriteBlock)
        SendTxFrame();
      ++RetryCount;
    } else if (WriteBlockCommand == kLastWriteBlock && RetryCount < 3) {
      ++RetryCount;
    } else {
      TimedOut = true;
      FinishWrite(false);
      window_.SetTransferMenus(false);
    }
    break;
  case LinkStates::Idle:
    break;
  }
}

void PagerLink::DispatchFrame()
{
  if (!FrameCrcValid(parser))
    return;
  const FrameClass cls = ClassifyFrame(parser.command());
  const bool absent = cls == FrameClass::PagerAbsent;
  const bool present = cls == FrameClass::PagerPresent;
  switch (LinkState) {
  case LinkStates::Idle:
    if (absent) {
      f_.AppendLog(LogMessages[MsgPagerDisconnected]);
      window_.SetTransferMenus(false);
    } else if (present) {
      SkipNextPoll = true;
      SendCommand(CmdIdentify);
      LinkState = LinkStates::Identify;
    }
    break;
  case LinkStates::Identify:
    // Either status shows that a cradle is on the port, with a pager or without, so during a probe
    // it is only noted and no identification starts.
    if ((absent || present) && Probing) {
      ProbeAnswered = true;
    } else if (absent) {
      window_.SetTransferMenus(false);
      LinkState = LinkStates::Idle;
    } else if (present) {
      SendCommand(CmdIdentify);
    } else if (cls == FrameClass::Identity) {
      IdentitySteps();
    } else {
      window_.SetTransferMenus(false);
    }
    break;
  case LinkStates::Reading:
    if (cls == FrameClass::ReadBlock) {
      ReadBlockSteps();
    } else if (absent) {
      LinkState = LinkStates::Idle;
      FinishRead(false);
      window_.SetTransferMenus(false);
    }
    break;
  case LinkStates::Writing:
    switch (cls) {
    case FrameClass::WriteAck:
      AcknowledgementSteps();
      break;
    case FrameClass::WriteSucceeded:
      // Not the end yet: the state stays Writing until a verify result arrives or the wait times
      // out.
      f_.AppendLog(LogMessages[MsgWriteSucceeded]);
      break;
    case FrameClass::WriteFailed:
      f_.AppendLog(LogMessages[MsgCannotWrite]);
      FinishWrite(false);
      break;
    case FrameClass::VerifySucceeded:
      f_.AppendLog(LogMessages[MsgVerifySucceeded]);
      FinishWrite(true);
      break;
    case FrameClass::VerifyFailed:
      f_.AppendLog(LogMessages[MsgVerifyFailed]);
      FinishWrite(false);
      break;
    case FrameClass::PagerAbsent:
      LinkState = LinkStates::Idle;
      FinishWrite(false);
      window_.SetTransferMenus(false);
      break;
    default:
      break;
    }
    break;
  }
}

// The payload is the identity, then the firmware's major and minor number, a missing one counting
// as 0. So 1, 3, 2 is firmware 3.2 and accepted, while 1 alone gives major 0 and is refused. The
// version is stored first because ApplyFirmwareVersion reads it from the fields.
void PagerLink::IdentitySteps()
{
  const uint8_t* data = parser.data();
  const int length = parser.length();
  if (length < 1 || data[0] != kSupportedIdentity) {
    LinkState = LinkStates::Idle;
    SendCommand(CmdEnd);
    f_.AppendLog(LogMessages[MsgUnsupportedPager]);
    window_.SetTransferMenus(false);
    return;
  }
  f_.PagerFirmwareMajor = length > 1 ? data[1] : 0;
  f_.PagerFirmwareMinor = length > 2 ? data[2] : 0;
  const uint8_t major = f_.PagerFirmwareMajor;
  if (major >= 2 && major <= 3) {
    f_.AppendLog(LogMessages[MsgPagerConnected]);
    ApplyFirmwareVersion();
    Method28aClick(f_);
    window_.SetTransferMenus(true);
    PagerJustConnected = true;
  } else {
    f_.AppendLog(LogMessages[major < 2 ? MsgUnsupportedPager : MsgFirmwareTooNew]);
    window_.SetTransferMenus(false);
  }
  LinkState = LinkStates::Idle;
}

void PagerLink::ReadBlockSteps()
{
  // The answer must echo the current command and carry exactly one block, which keeps the copy
  // below within its place. The command's low four bits give that place: 0x6A goes to block 10, at
  // 10 * kBlockBytes. An answer to an earlier block does not match and ends the read.
  if (parser.command() != ReadBlockCommand || parser.length() != kBlockBytes) {
    f_.AppendLog(LogMessages[MsgCommunicationError]);
    FinishRead(false);
    return;
  }
  std::memcpy(f_.image.incoming() + kBlockBytes * (parser.command() & 0x0F), parser.data(),
              kBlockBytes);
  RetryCount = 0;
  auto* progress = static_cast<QProgressBar*>(f_.widget("ProgressBar1"));
  progress->setValue(progress->value() + 1);
  if (ReadBlockCommand >= kLastReadBlock) {
    FinishRead(true);
    return;
  }
  ++ReadBlockCommand;
  SendCommand(ReadBlockCommand);
  ++RetryCount;
}

void PagerLink::AcknowledgementSteps()
{
  if (parser.command() != WriteBlockCommand || parser.length() != 0) {
    f_.AppendLog(LogMessages[MsgCommunicationError]);
    FinishWrite(false);
    return;
  }
  auto* progress = static_cast<QProgressBar*>(f_.widget("ProgressBar1"));
  progress->setValue(progress->value() + 1);
  if (WriteBlockCommand >= kLastWriteBlock) {
    f_.AppendLog(LogMessages[MsgWritingEeprom]);
    RetryCount = 0;
    return;
  }
  ++WriteBlockCommand;
  RetryCount = 0;
  BuildWriteBlockFrame(tx, WriteBlockCommand, f_.image.outgoing());
  SendTxFrame();
}

void PagerLink::ReadFromPagerClick()
{
  f_.AppendLog(LogMessages[MsgReadDataFromPager]);
  f_.label("LblInfoRWPager")->setText(LogMessages[MsgReadingPagerNotice]);
  ShowTransferBusy(true);
  RetryCount = 1;
  ReadBlockCommand = CmdReadBlock;
  LinkState = LinkStates::Reading;
  SendCommand(CmdReadBlock);
}

void PagerLink::WriteToPagerClick()
{
  if (!Bs1Exit(f_) || !Bs3Exit(f_) || !ContrastExit(f_))
    return;
  for (int n = 1; n <= names::kRows; ++n)
    if (f_.edit(names::Frame(n))->text().isEmpty())
      return;
  if (!AddressesUnique(f_)) {
    f_.AppendLog(LogMessages[MsgAddressUsed]);
    return;
  }
  PadAllAddresses(f_);
  // Cleared on the first pass, so the second does not count the same pager again. An empty number
  // counts as 0 and becomes 1.
  if (PagerJustConnected) {
    PagerJustConnected = false;
    QLineEdit* number = f_.edit("TxtPagerNumber");
    const int value = number->text().isEmpty() ? 0 : tk::StrToInt(number->text());
    tk::SetText(number, QString::number(value + 1));
  }
  // The first pass ends here with a read under way; ReadForWrite, still set when FinishRead calls
  // again, lets the second pass go on. A ticked repair writes without reading.
  if (!window_.RepairTicked() && !ReadForWrite) {
    ReadForWrite = true;
    ReadFromPagerClick();
    return;
  }
  ReadForWrite = false;
  f_.AppendLog(LogMessages[MsgWriteToPager]);
  // The frequency is normalised before the image is built and sealed: a
  // menu command does not leave the field, and the words must not change
  // after sealing.
  channelfreqExit(f_);
  // TakeHardwareSettings must have run by now, since it reads the outgoing image cleared here.
  ZeroOutgoing(f_);
  if (!EncodeImage(f_))
    return;
  SealOutgoingImage(f_.image);
  f_.label("LblInfoRWPager")->setText(LogMessages[MsgWritingPagerNotice]);
  ShowTransferBusy(true);
  // The first silence sends the first block and makes the count 2, so the second gives up: this
  // block goes out only once.
  RetryCount = 1;
  WriteBlockCommand = CmdWriteBlock;
  LinkState = LinkStates::Writing;
  // Built, not sent: the first time-out sends it.
  BuildWriteBlockFrame(tx, CmdWriteBlock, f_.image.outgoing());
  // The next pager of a series gets the next addresses.
  for (int n = 1; n <= names::kRows; ++n) {
    // Later blocks are cut from the finished image, so changing the fields here does not touch the
    // running write. An address of 1000 with a step of 8 becomes 1008 even if the write then
    // fails.
    QLineEdit* address = f_.edit(names::Address(n));
    const int step = tk::StrToInt(f_.list(names::AutoInc(n))->currentText());
    tk::SetText(address, QString::number(tk::StrToInt(address->text()) + step));
    AddressExit(f_, n);
  }
  channelfreqExit(f_);
}

// Ends the transfer on this side only; nothing is sent to the pager, and a block answer that still
// arrives is ignored in Idle.
void PagerLink::read_write_stopClick()
{
  ShowTransferBusy(false);
  ReadForWrite = false;
  f_.AppendLog(LogMessages[MsgCancelled]);
}

void PagerLink::FinishRead(bool ok)
{
  // Comes first because it sets LinkState to Idle; after WriteToPagerClick it would end the write
  // just started.
  ShowTransferBusy(false);
  if (!ok) {
    ZeroOutgoing(f_);
    f_.AppendLog(LogMessages[TimedOut ? MsgReadTimedOut : MsgReadFailed]);
    TimedOut = false;
    ReadForWrite = false;
    return;
  }
  if (!AcceptIncomingImage(f_.image)) {
    f_.AppendLog(LogMessages[MsgReadBadChecksum]);
    ReadForWrite = false;
    return;
  }
  f_.AppendLog(LogMessages[MsgReadOk]);
  if (ReadForWrite) {
    TakeHardwareSettings();
    WriteToPagerClick();
    return;
  }
  DecodeImage(f_, f_.PagerFirmwareMajor);
  channelfreqExit(f_);
  msgtypeChange(f_);
  PadAllAddresses(f_);
}

void PagerLink::FinishWrite(bool ok)
{
  ShowTransferBusy(false);
  if (ok) {
    f_.AppendLog(LogMessages[MsgWriteCompleted]);
    return;
  }
  ZeroOutgoing(f_);
  f_.AppendLog(LogMessages[TimedOut ? MsgWriteTimedOut : MsgWriteFailed]);
  TimedOut = false;
  ReadForWrite = false;
}

// Switching off also sets Idle and turns the menus on, so a caller that finds the pager gone must
// disable the transfer menus afterwards. Switching on leaves LinkState for the caller to set.
void PagerLink::ShowTransferBusy(bool on)
{
  auto* progress = static_cast<QProgressBar*>(f_.widget("ProgressBar1"));
  if (on) {
    progress->setMaximum(kBlocks);
    progress->setValue(0);
  } else {
    LinkState = LinkStates::Idle;
  }
  progress->setVisible(on);
  f_.widget("read_write_stop")->setVisible(on);
  f_.widget("LblInfoRWPager")->setVisible(on);
  RetryCount = on ? 1 : 0;
  window_.SetTransferMenus(!on);
  window_.SetMainMenus(!on);
  f_.TransferRunning = on;
}

// The pager's own chip settings, taken into the window before a write so
// that they are written back as the pager had them.
void PagerLink::TakeHardwareSettings()
{
  const uint8_t* image = f_.image.outgoing();
  auto select = [&](const char* name, int index) { tk::SelectItem(f_.list(name), index); };
  if (!f_.check("contrastUnlock")->isChecked())
    tk::SetText(f_.edit("contrast"), QString::number(image[Contrast.byte]));
  select("pll", int(Get(image, Pll)));
  tk::SetText(f_.edit("overheatVoltage"), ByteText(image[OverheatVoltage.byte]));
  // The list begins at the stored value 3, so a stored 5 selects item 2.
  select("lcd_opa", int(Get(image, LcdOpa)) - 3);
  select("lcd_fosc", int(Get(image, LcdFosc)));
  select("lcd_tc", int(Get(image, LcdTc)));
  select("lcd_bias", int(Get(image, LcdBias)));
  tk::SetChecked(f_.check("bs2_option"), Get(image, Bs2Option) != 0);
  tk::SetChecked(f_.check("end_of_msg"), Get(image, EndOfMsg) != 0);
  select("clko", int(Get(image, Clko)));
  tk::SetText(f_.edit("bs3"), QString::number(chip::Bs3(image)));
  tk::SetText(f_.edit("bs1"), QString::number(chip::Bs1(image)));
  select("filter_strength", chip::FilterStrengthIndex(image));
  select("error_rate", chip::ErrorRateIndex(image));
}

// By version: useInternalBuzzer needs 3.0, msgInfoMode 3.1 and "120 sec" 3.2, while pll is open at
// 3.0 and again from 3.3, but not at 3.1 or 3.2. What the firmware lacks is also unticked or set
// to item 0, since disabling a widget alone would leave its value.
void PagerLink::ApplyFirmwareVersion()
{
  const int v = f_.PagerFirmwareMajor;
  const int r = f_.PagerFirmwareMinor;
  if (v < 3)
    tk::SetChecked(f_.check("useInternalBuzzer"), false);
  if (v < 3 || (v == 3 && r < 1))
    tk::SetChecked(f_.check("msgInfoMode"), false);
  QComboBox* lowcell = f_.list("lowcell");
  tk::SetItemText(lowcell, 1,
                  (v == 3 && r > 1) || v > 3 ? QStringLiteral("120 sec")
                                             : QStringLiteral("16 sec"));
  if (lowcell->currentIndex() < 0)
    tk::SelectItem(lowcell, 1);
  f_.widget("msgInfoMode")->setEnabled((v == 3 && r > 0) || v > 3);
  QComboBox* pll = f_.list("pll");
  pll->setEnabled((v == 3 && r == 0) || (v == 3 && r > 2) || v > 3);
  if (!pll->isEnabled())
    tk::SelectItem(pll, 0);
  f_.widget("useInternalBuzzer")->setEnabled(v > 2);
}
