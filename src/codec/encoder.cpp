#include "codec/encoder.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "image/address_record.h"
#include "image/bit_reverse.h"
#include "settings/channel_frequency.h"
#include "image/chip_values.h"
#include "image/folder_slots.h"
#include "image/value_text.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/range_checks.h"
#include "settings/text_completion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace imagemap;

namespace {

constexpr uint8_t kOverheatLow = 0xA0;
constexpr uint8_t kOverheatHigh = 0xC0;
constexpr uint8_t kOverheatDefault = 0xB6;

class Encoder {
public:
  explicit Encoder(Fields& f) : f_(f), image_(f.image.outgoing()) {}

  bool Run();

private:
  // A list with no item selected (an out-of-list value of a loaded image)
  // is stored as its first item.
  unsigned Index(const QString& name) const
  {
    const int index = f_.list(name)->currentIndex();
    return index < 0 ? 0u : unsigned(index);
  }
  unsigned Checked(const QString& name) const { return f_.check(name)->isChecked() ? 1u : 0u; }
  int Number(const char* name) const { return tk::StrToInt(f_.edit(name)->text()); }
  void PutIndex(imagemap::Bits at, const QString& name) { Put(image_, at, Index(name)); }
  void PutCheck(imagemap::Bits at, const QString& name) { Put(image_, at, Checked(name)); }
  // Pads the field to its width first; the user sees it padded.
  void PutText(imagemap::Bytes at, const QString& name)
  {
    QLineEdit* edit = f_.edit(name);
    FixedStringExit(edit);
    StoreText(image_, at, edit->text());
  }
  bool FoldersStorable();

  Fields& f_;
  uint8_t* image_;
};

bool Encoder::Run()
{
  // 1-2.
  PutText(Serial, "serial");
  RangeTimeExit(f_);
  const int range = Number("rangetime");
  if (f_.PagerFirmwareMajor <= 2) {
    image_[RangeTimeV2.byte] = uint8_t(range);
  } else {
    image_[RangeTimeV3.offset] = uint8_t(range);
    image_[RangeTimeV3.offset + 1] = uint8_t(range >> 8);
  }
  // 3.
  PutCheck(OutRangeSpecial, "outrangespecial");
  PutCheck(LowBatterySpecial, "lowbatteryspecial");
  Put(image_, LcdOpa, Index("lcd_opa") + 3); // the number the item shows
  if (Checked("method28a"))
    Put(image_, Method28a, 1);
  else
    PutIndex(UrgCallType, "urgcalltype");
  // 4-5.
  PutIndex(LcdOnTime, "lcd_on_time");
  PutIndex(LcdOffTime, "lcd_off_time");
  image_[Backlight.byte] = BacklightCodes[Index("backlight") & 3];
  // 6.
  for (int i = 0; i < kTonePatterns; ++i) {
    const auto bytes = HexToBytes(f_.edit(names::kTonePatterns[i])->text());
    image_[TonePattern(i).offset] = bytes[0];
    image_[TonePattern(i).offset + 1] = bytes[1];
  }
  // 7-11.
  PutIndex(MsgDispTime, "msgdisptime");
  PutIndex(AlertTime, "alerttime");
  image_[LcdHoldTime.byte] = uint8_t(Number("lcdholdtime"));
  for (int n = 1; n <= names::kRows; ++n)
    PutIndex(MsgType(n), names::MsgType(n));
  PutIndex(MenuLanguage, "menulanguage");
  PutIndex(Language, "language");
  image_[Contrast.byte] = uint8_t(Number("contrast"));
  // 12.
  PutIndex(AutoSpace, "autospace");
  PutCheck(RejectBadMsg, "rejectBadMsg");
  PutIndex(PubCallNo, "pubcallno");
  PutIndex(LowCellFirst, "lowcell");
  PutCheck(UnreadRemind, "unreadRemind");
  PutIndex(NumSet, "numset");
  PutIndex(PubFolderMode, "pubfoldermode");
  // 13-14.
  StoreText(image_, Password, f_.edit("password")->text());
  PutCheck(HandProgram, "handProgram");
  PutCheck(MsgInfoMode, "msgInfoMode");
  PutIndex(DateFormat, "dateformat");
  PutIndex(LowCellSecond, "lowcell");
  PutCheck(Ota, "ota");
  PutIndex(RepeatCallCheck, "repeatcallcheck");
  // 15-17.
  PutIndex(LcdFosc, "lcd_fosc");
  PutIndex(LcdTc, "lcd_tc");
  PutIndex(LcdBias, "lcd_bias");
  PutCheck(ShowPowerOffMenu, "showPowerOffMenu");
  PutCheck(OtaKillCmd, "otaKillCmd");
  PutCheck(MostRecentMsg, "mostRecentMsg");
  PutCheck(LockVibrate, "lockVibrate");
  PutCheck(ChargerBeepRemind, "chargerBeepRemind");
  PutIndex(CmbNameDisplay, "cmbNameDisplay");
  PutCheck(UseInternalBuzzer, "useInternalBuzzer");
  for (int n = 1; n <= names::kRows; ++n)
    PutCheck(Permission(n), names::Permission(n));
  // 18. Out of the chip's range: the default.
  uint8_t overheat = uint8_t(ParseByteText(f_.edit("overheatVoltage")->text()));
  if (overheat < kOverheatLow || overheat > kOverheatHigh)
    overheat = kOverheatDefault;
  image_[OverheatVoltage.byte] = overheat;
  // 19-20.
  PutText(HelloMsg, "hellomsg1");
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t)
      PutIndex(AddrFormat(n, t), names::Format(n, t));
  // 21.
  if (!FoldersStorable())
    return false;
  // 22-24.
  for (int i = 0; i < FixedMarks.length; ++i)
    image_[FixedMarks.offset + i] = FixedMarksValue[i];
  for (int k = 0; k < kFolders; ++k)
    FixedStringExit(f_.edit(names::FolderTitle(k)));
  for (int k = 0; k < kFolders; ++k)
    StoreText(image_, FolderTitle(k), f_.edit(names::FolderTitle(k))->text());
  std::array<FolderSetting, kFolders> folders{};
  for (int k = 0; k < kFolders; ++k)
    if (Checked(names::FolderActive(k)))
      folders[k] = {true, tk::StrToInt(f_.edit(names::FolderLength(k))->text())};
  const auto folderSlots = AssignFolderSlots(folders);
  for (int k = 0; k < kFolders; ++k) {
    image_[FolderFirst(k).byte] = folderSlots[k].first;
    image_[FolderLast(k).byte] = folderSlots[k].last;
  }
  // 25-28.
  image_[Fixed248.byte] = Fixed248Value;
  image_[Fixed249.byte] = 0;
  PutIndex(UrgCallMode, "urgcallmode");
  PutCheck(QSound, "qsound");
  PutCheck(CapcodeNameDisplay, "capcodeNameDisplay");
  PutCheck(PrivateFunControl, "privateFunControl");
  PutCheck(AutoBacklight, "autobacklight");
  PutCheck(DelAllWUnread, "delall_w_unread");
  PutIndex(DelMenu, "delMenu");
  PutIndex(RepeatCallReject, "repeatcallreject");
  for (int i = 0; i < Fixed252.length; ++i)
    image_[Fixed252.offset + i] = Fixed252Value[i];
  // 29-31.
  PutIndex(Pll, "pll");
  for (int n = 1; n <= names::kRows; ++n) {
    const AddressRecord record{Checked(names::AddrEn(n)) != 0,
                               uint32_t(tk::StrToInt(f_.edit(names::Address(n))->text()))};
    const auto bytes = EncodeAddressRecord(n - 1, record);
    std::copy(bytes.begin(), bytes.end(), image_ + AddressRecordAt(n - 1).offset);
  }
  // 32-35. The callers have brought BS1 and BS3 into their ranges.
  PutCheck(Bs2Option, "bs2_option");
  Put(image_, Fixed294, 1);
  PutCheck(EndOfMsg, "end_of_msg");
  PutIndex(Clko, "clko");
  Put(image_, Baudrate, rev2(Index("baudrate")));
  PutIndex(Polarity, "polarity");
  const int bs3 = Number("bs3");
  const int bs1 = Number("bs1");
  Put(image_, Bs3High, rev2(unsigned(bs3) >> 4));
  Put(image_, Bs3Low, rev4(unsigned(bs3) & 15));
  Put(image_, Bs1High, rev4(unsigned(bs1) >> 2));
  Put(image_, Bs1Low, rev2(unsigned(bs1) & 3));
  const unsigned filter = Index("filter_strength");
  Put(image_, FilterOn, filter < unsigned(chip::kFilterOff) ? 1 : 0);
  Put(image_, FilterStrength, rev2(filter & 3));
  Put(image_, ErrorRate, rev3(Index("error_rate")));
  // 36-37.
  PutText(OtaKillMsg, "otaKillMsg");
  EncodeChannelFrequency(f_);
  // 38-39.
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t) {
      const imagemap::Bits bit = UrgentCall(n, t);
      GetCheckValues(f_, f_.check(names::UrgentCall(n, t)), bit.byte, bit.low);
    }
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t)
      GetTextValues(f_, f_.edit(names::ToneName(n, t)), ToneName(n, t).offset,
                    ToneName(n, t).length);
  for (int n = 1; n <= names::kRows; ++n)
    GetTextValues(f_, f_.edit(names::CapcodeName(n)), CapcodeName(n).offset, CapcodeName(n).length);
  return true;
}

bool Encoder::FoldersStorable()
{
  if (TotalLengthExcess(f_) != 0) {
    f_.AppendLog(LogMessages[MsgFoldersOver99]);
    return false;
  }
  // A checked folder of no slots would be stored as one holding all 256.
  for (int k = 0; k < kFolders; ++k)
    if (Checked(names::FolderActive(k)) &&
        tk::StrToInt(f_.edit(names::FolderLength(k))->text()) <= 0) {
      f_.AppendLog(LogMessages[MsgLengthOneOrGreater]);
      return false;
    }
  return true;
}

} // namespace

bool EncodeImage(Fields& f)
{
  return Encoder(f).Run();
}

void GetCheckValues(Fields& f, const QCheckBox* box, int position, int bit)
{
  uint8_t& byte = f.image.outgoing()[position];
  if (box->isChecked())
    byte = uint8_t(byte | 1u << bit);
  else if (bit == 0)
    byte = 0;
}

void GetTextValues(Fields& f, const QLineEdit* field, int position, int width)
{
  // The zero after a full-width text lands on the first byte of the next
  // field, which is written after this one.
  const QByteArray bytes = field->text().left(width).toLatin1();
  uint8_t* at = f.image.outgoing() + position;
  std::copy(bytes.begin(), bytes.end(), at);
  at[bytes.size()] = 0;
}
