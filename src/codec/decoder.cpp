#include "codec/decoder.h"

#include "base/toolkit.h"
#include "image/address_record.h"
#include "image/bit_reverse.h"
#include "settings/channel_frequency.h"
#include "image/chip_values.h"
#include "image/folder_slots.h"
#include "image/pll_block.h"
#include "image/value_text.h"
#include "settings/field_names.h"
#include "settings/fields.h"
#include "settings/range_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <array>

using namespace imagemap;

namespace {

class Decoder {
public:
  Decoder(Fields& f, int version) : f_(f), image_(f.image.outgoing()), version_(version) {}

  void Run();

private:
  unsigned Bits(imagemap::Bits b) const { return Get(image_, b); }
  void Check(const char* name, imagemap::Bits b) { Check(f_.check(name), b); }
  void Check(QCheckBox* box, imagemap::Bits b) { tk::SetChecked(box, Bits(b) != 0); }
  void Select(const QString& name, int index) { tk::SelectItem(f_.list(name), index); }
  void Select(const char* name, imagemap::Bits b)
  {
    Select(QString::fromLatin1(name), int(Bits(b)));
  }
  void Number(const char* name, int value) { tk::SetText(f_.edit(name), QString::number(value)); }
  // Empties the field, then inserts the stored text (two changes).
  void Text(const QString& name, imagemap::Bytes at)
  {
    QLineEdit* edit = f_.edit(name);
    tk::ClearAndInsert(edit, StoredText(image_, at, tk::MaxLength(edit)));
  }

  void Folders();
  void RowSwitches();

  Fields& f_;
  const uint8_t* image_;
  int version_;
};

void Decoder::Run()
{
  // 1-2.
  Text("serial", Serial);
  if (version_ <= 2) {
    Number("rangetime", image_[RangeTimeV2.byte]);
  } else {
    const int16_t range = int16_t(image_[RangeTimeV3.offset] | image_[RangeTimeV3.offset + 1] << 8);
    Number("rangetime", range);
  }
  // 3.
  Check("outrangespecial", OutRangeSpecial);
  Check("lowbatteryspecial", LowBatterySpecial);
  Select("lcd_opa", int(Bits(LcdOpa)) - 3);
  Check("method28a", Method28a);
  if (!f_.check("method28a")->isChecked())
    Select("urgcalltype", UrgCallType);
  // 4.
  Select("lcd_on_time", int(image_[LcdOnTime.byte] & 15));
  Select("lcd_off_time", int(image_[LcdOffTime.byte] & 15));
  // 5. Codes other than the four leave the list as it was.
  for (int i = 0; i < 4; ++i)
    if (image_[Backlight.byte] == BacklightCodes[i])
      Select("backlight", i);
  // 6.
  for (int i = 0; i < kTonePatterns; ++i) {
    const Bytes at = TonePattern(i);
    tk::SetText(f_.edit(names::kTonePatterns[i]),
                BytesToHex(image_[at.offset], image_[at.offset + 1]));
  }
  // 7.
  Select("msgdisptime", MsgDispTime);
  Select("alerttime", AlertTime);
  // 8. The hold-time rule overrides the on and off times of step 4, also
  // when the field already showed the decoded value.
  QLineEdit* hold = f_.edit("lcdholdtime");
  const QString holdText = QString::number(image_[LcdHoldTime.byte]);
  if (hold->text() == holdText)
    LcdHoldTimeChange(f_);
  else
    tk::SetText(hold, holdText);
  // 9-11.
  for (int n = 1; n <= names::kRows; ++n)
    Select(names::MsgType(n), int(Bits(MsgType(n))));
  Select("menulanguage", MenuLanguage);
  Select("language", Language);
  Number("contrast", image_[Contrast.byte]);
  // 12.
  Select("autospace", AutoSpace);
  Check("rejectBadMsg", RejectBadMsg);
  Select("pubcallno", PubCallNo);
  Select("lowcell", LowCellFirst);
  Check("unreadRemind", UnreadRemind);
  Select("numset", NumSet);
  Select("pubfoldermode", PubFolderMode);
  // 13-14.
  Text("password", Password);
  Check("handProgram", HandProgram);
  Check("msgInfoMode", MsgInfoMode);
  Select("dateformat", DateFormat);
  Select("lowcell", LowCellSecond);
  Check("ota", Ota);
  Select("repeatcallcheck", RepeatCallCheck);
  // 15.
  Select("lcd_fosc", LcdFosc);
  Select("lcd_tc", LcdTc);
  Select("lcd_bias", LcdBias);
  // 16.
  Check("useInternalBuzzer", UseInternalBuzzer);
  Select("cmbNameDisplay", CmbNameDisplay);
  Check("showPowerOffMenu", ShowPowerOffMenu);
  Check("otaKillCmd", OtaKillCmd);
  if (f_.check("otaKillCmd")->isChecked())
    f_.widget("otaKillCmd")->setEnabled(true);
  Check("mostRecentMsg", MostRecentMsg);
  Check("lockVibrate", LockVibrate);
  Check("chargerBeepRemind", ChargerBeepRemind);
  // 17-18.
  for (int n = names::kRows; n >= 1; --n)
    Check(f_.check(names::Permission(n)), Permission(n));
  tk::SetText(f_.edit("overheatVoltage"), ByteText(image_[OverheatVoltage.byte]));
  // 19-21.
  Text("hellomsg1", HelloMsg);
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t)
      Select(names::Format(n, t), int(Bits(AddrFormat(n, t))));
  for (int k = 0; k < kFolders; ++k)
    Text(names::FolderTitle(k), FolderTitle(k));
  // 27 before 22: a row switched on later would run the message-type rule
  // and close the folders just decoded.
  RowSwitches();
  Folders();
  // 23.
  Select("urgcallmode", UrgCallMode);
  Check("qsound", QSound);
  Check("capcodeNameDisplay", CapcodeNameDisplay);
  Check("privateFunControl", PrivateFunControl);
  if (!f_.check("privateFunControl")->isChecked())
    f_.widget("delMenu")->setEnabled(false);
  Check("autobacklight", AutoBacklight);
  Check("delall_w_unread", DelAllWUnread);
  Select("delMenu", DelMenu);
  // 24-26.
  Select("repeatcallreject", int(image_[RepeatCallReject.byte]));
  Select("channelspace", ChannelSpacingIndex(image_[PllBlock.offset]));
  Select("pll", Pll);
  // 28.
  for (int n = 1; n <= names::kRows; ++n) {
    const AddressRecord record = DecodeAddressRecord(image_ + AddressRecordAt(n - 1).offset);
    tk::ClearAndInsert(f_.edit(names::Address(n)), QString::number(record.capcode));
  }
  // 29-34.
  Check("bs2_option", Bs2Option);
  Check("end_of_msg", EndOfMsg);
  Select("clko", Clko);
  Select("baudrate", rev2(Bits(Baudrate)));
  Select("polarity", Polarity);
  Number("bs3", chip::Bs3(image_));
  Number("bs1", chip::Bs1(image_));
  Select("filter_strength", chip::FilterStrengthIndex(image_));
  Select("error_rate", chip::ErrorRateIndex(image_));
  // 35-36.
  Text("otaKillMsg", OtaKillMsg);
  DecodeChannelFrequency(f_);
  // 37-39.
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t) {
      const imagemap::Bits bit = UrgentCall(n, t);
      ShowCheckValues(f_, f_.check(names::UrgentCall(n, t)), bit.byte, bit.low);
    }
  for (int n = 1; n <= names::kRows; ++n)
    for (int t = 0; t < 4; ++t)
      FillText(f_, f_.edit(names::ToneName(n, t)), ToneName(n, t).offset, ToneName(n, t).length);
  for (int n = 1; n <= names::kRows; ++n)
    FillText(f_, f_.edit(names::CapcodeName(n)), CapcodeName(n).offset, CapcodeName(n).length);
}

void Decoder::RowSwitches()
{
  for (int n = 1; n <= names::kRows; ++n)
    tk::SetChecked(f_.check(names::AddrEn(n)), (image_[AddressRecordAt(n - 1).offset] & 0x80) != 0);
}

// All folders closed first, then each folder of the image with its length
// in place before its box is checked: an image within the total of 99 comes
// back exactly, whatever the window held before.
void Decoder::Folders()
{
  for (int k = 0; k < kFolders; ++k)
    tk::SetChecked(f_.check(names::FolderActive(k)), false);
  for (int k = 0; k < kFolders; ++k) {
    const FolderSetting folder =
        DecodeFolderSlot({uint8_t(Bits(FolderFirst(k))), uint8_t(Bits(FolderLast(k)))});
    QWidget* title = f_.widget(names::FolderTitle(k));
    QLineEdit* length = f_.edit(names::FolderLength(k));
    if (!folder.enabled) {
      title->setEnabled(false);
      length->setEnabled(false);
      continue;
    }
    tk::SetText(length, QString::number(folder.length));
    tk::SetChecked(f_.check(names::FolderActive(k)), true);
    if (f_.check(names::FolderActive(k))->isChecked()) {
      title->setEnabled(true);
      length->setEnabled(true);
    }
  }
}

} // namespace

void DecodeImage(Fields& f, int version)
{
  Decoder(f, version).Run();
}

void ShowCheckValues(Fields& f, QCheckBox* box, int position, int bit)
{
  tk::SetChecked(box, (f.image.outgoing()[position] >> bit) & 1);
}

void FillText(Fields& f, QLineEdit* field, int position, int width)
{
  const uint8_t* image = f.image.outgoing();
  if (image[position] == 0) {
    tk::SetText(field, QString());
    return;
  }
  // The name's bytes up to its first zero, however long the field.
  tk::SetText(field, StoredText(image, {position, width}, width));
}
