/*
 * Fills the form from its outgoing image by walking the model's binding table from top to bottom.
 * Plain entries go straight to a check box, list or text field, and step entries go to RunStep.
 * The same walk serves the full decode and the take-over of the pager's hardware, which skips the
 * entries not marked for it. Setting a control can trigger the form's rules, which may change
 * other fields, so several steps depend on coming before or after others.
 */
#include "codec/decoder.h"

#include "base/toolkit.h"
#include "codec/bindings.h"
#include "image/address_record.h"
#include "image/bit_reverse.h"
#include "image/chip_values.h"
#include "image/folder_slots.h"
#include "image/pll_block.h"
#include "image/value_text.h"
#include "settings/channel_frequency.h"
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
  // The decoder keeps a plain pointer into the form's outgoing image, so that buffer must stay in
  // place while it runs.
  Decoder(Fields& f, int version) : f_(f), image_(f.image.outgoing()), version_(version) {}

  // Walks the binding table; hardwareOnly takes only the pager's hardware.
  void Run(bool hardwareOnly);

private:
  unsigned Bits(imagemap::Bits b) const { return Get(image_, b); }
  void Check(const QString& name, imagemap::Bits b) { Check(f_.check(name), b); }
  void Check(QCheckBox* box, imagemap::Bits b) { tk::SetChecked(box, Bits(b) != 0); }
  void Select(const QString& name, int index) { tk::SelectItem(f_.list(name), index); }
  void Number(const QString& name, int value)
  {
    tk::SetText(f_.edit(name), QString::number(value));
  }
  // Empties the field, then inserts the stored text (two changes).
  void Text(const QString& name, imagemap::Bytes at)
  {
    QLineEdit* edit = f_.edit(name);
    // The field's own length limit caps how much is taken from the image.
    tk::ClearAndInsert(edit, StoredText(image_, at, tk::MaxLength(edit)));
  }

  void Bind(const codec::Binding& b);
  void RunStep(codec::Step step);
  void Folders();
  void RowSwitches();

  Fields& f_;
  const uint8_t* image_;
  int version_;
};

void Decoder::Run(bool hardwareOnly)
{
  for (const codec::Binding& b : codec::Bindings(*f_.model)) {
    // In the take-over an entry is skipped if it is not hardware, or if the box named by keptWhile
    // is ticked. The contrast, for example, is taken while "contrastUnlock" is clear and left
    // alone while it is ticked. A full decode sets both kinds.
    if (hardwareOnly &&
        (!b.hardware || (!b.keptWhile.isEmpty() && f_.check(b.keptWhile)->isChecked())))
      continue;
    Bind(b);
  }
}

void Decoder::Bind(const codec::Binding& b)
{
  switch (b.kind) {
  case codec::Bind::Check:
    Check(b.name, b.bits);
    break;
  case codec::Bind::Index:
    Select(b.name, int(Bits(b.bits)));
    break;
  case codec::Bind::Shown:
    // The items show their index plus 3: a stored 5 selects item 2. The encoder adds the 3 back.
    Select(b.name, int(Bits(b.bits)) - 3);
    break;
  case codec::Bind::Number:
    Number(b.name, int(Bits(b.bits)));
    break;
  case codec::Bind::Step:
    RunStep(b.step);
    break;
  }
}

void Decoder::RunStep(codec::Step step)
{
  using codec::Step;
  switch (step) {
  case Step::None:
    break;
  case Step::SerialAndRangeTime:
    Text("serial", Serial);
    // Firmware up to version 2 keeps the delay in one byte at its own place. Later firmware has
    // two bytes, low byte first, read as a signed number: 0x2C 0x01 gives 300, and 0xFF 0xFF gives
    // -1.
    if (version_ <= 2) {
      Number("rangetime", image_[RangeTimeV2.byte]);
    } else {
      const int16_t range =
          int16_t(image_[RangeTimeV3.offset] | image_[RangeTimeV3.offset + 1] << 8);
      Number("rangetime", range);
    }
    break;
  case Step::UrgentCallType:
    Check("method28a", Method28a);
    // Read back from the box just set. While it is ticked, the list keeps the item it had.
    if (!f_.check("method28a")->isChecked())
      Select("urgcalltype", int(Bits(UrgCallType)));
    break;
  case Step::Backlight:
    // Codes other than the four leave the list as it was.
    for (int i = 0; i < 4; ++i)
      if (image_[Backlight.byte] == BacklightCodes[i])
        Select("backlight", i);
    break;
  case Step::TonePatterns:
    for (int i = 0; i < kTonePatterns; ++i) {
      const Bytes at = TonePattern(i);
      tk::SetText(f_.edit(names::kTonePatterns[i]),
                  BytesToHex(image_[at.offset], image_[at.offset + 1]));
    }
    break;
  case Step::HoldTime: {
    // The hold-time rule overrides the on and off times, also when the
    // field already showed the decoded value.
    QLineEdit* hold = f_.edit("lcdholdtime");
    const QString holdText = QString::number(image_[LcdHoldTime.byte]);
    // A QLineEdit sends no change signal when it is given the text it already shows, so the rule
    // is called directly in that case.
    if (hold->text() == holdText)
      LcdHoldTimeChange(f_);
    else
      tk::SetText(hold, holdText);
    break;
  }
  case Step::Password:
    Text("password", Password);
    break;
  case Step::OtaKillCmd:
    Check("otaKillCmd", OtaKillCmd);
    // Only the enabling is done here; with the bit clear, the box stays enabled or disabled as it
    // was.
    if (f_.check("otaKillCmd")->isChecked())
      f_.widget("otaKillCmd")->setEnabled(true);
    break;
  case Step::OverheatVoltage:
    tk::SetText(f_.edit("overheatVoltage"), ByteText(image_[OverheatVoltage.byte]));
    break;
  case Step::HelloMessage:
    Text("hellomsg1", HelloMsg);
    break;
  case Step::FolderTitles:
    for (int k = 0; k < kFolders; ++k)
      Text(names::FolderTitle(k), FolderTitle(k));
    break;
  case Step::RowSwitches:
    // Before the folders: a row switched on later would run the
    // message-type rule and close the folders just decoded.
    RowSwitches();
    break;
  case Step::Folders:
    Folders();
    break;
  case Step::PrivateFunControl:
    Check("privateFunControl", PrivateFunControl);
    if (!f_.check("privateFunControl")->isChecked())
      f_.widget("delMenu")->setEnabled(false);
    break;
  case Step::ChannelSpacing:
    // The spacing is worked out from the first byte of the PLL block.
    Select("channelspace", ChannelSpacingIndex(image_[PllBlock.offset]));
    break;
  case Step::Addresses:
    for (int n = 1; n <= names::kRows; ++n) {
      // Only the capcode is used here. The row's switch sits in the same record but was set
      // earlier, by the RowSwitches step.
      const AddressRecord record = DecodeAddressRecord(image_ + AddressRecordAt(n - 1).offset);
      tk::ClearAndInsert(f_.edit(names::Address(n)), QString::number(record.capcode));
    }
    break;
  case Step::Baudrate:
    // The two bits are stored in reverse order: a stored 01 selects item 2, a stored 10 item 1,
    // while 00 and 11 stay 0 and 3.
    Select("baudrate", int(rev2(Bits(Baudrate))));
    break;
  case Step::Bs3:
    Number("bs3", chip::Bs3(image_));
    break;
  case Step::Bs1:
    Number("bs1", chip::Bs1(image_));
    break;
  case Step::FilterStrength:
    Select("filter_strength", chip::FilterStrengthIndex(image_));
    break;
  case Step::ErrorRate:
    Select("error_rate", chip::ErrorRateIndex(image_));
    break;
  case Step::OtaKillMessage:
    Text("otaKillMsg", OtaKillMsg);
    break;
  case Step::ChannelFrequency:
    DecodeChannelFrequency(f_);
    break;
  case Step::UrgentCalls:
    for (int n = 1; n <= names::kRows; ++n)
      for (int t = 0; t < 4; ++t) {
        const imagemap::Bits bit = UrgentCall(n, t);
        ShowCheckValues(f_, f_.check(names::UrgentCall(n, t)), bit.byte, bit.low);
      }
    break;
  case Step::ToneNames:
    // Position and width both come from the image map, so the field's own length limit plays no
    // part.
    for (int n = 1; n <= names::kRows; ++n)
      for (int t = 0; t < 4; ++t)
        FillText(f_, f_.edit(names::ToneName(n, t)), ToneName(n, t).offset, ToneName(n, t).length);
    break;
  case Step::CapcodeNames:
    for (int n = 1; n <= names::kRows; ++n)
      FillText(f_, f_.edit(names::CapcodeName(n)), CapcodeName(n).offset, CapcodeName(n).length);
    break;
  }
}

void Decoder::RowSwitches()
{
  // The top bit of a record's first byte is the row's switch: 0x80 or above means on. Rows count
  // from 1 and records from 0.
  for (int n = 1; n <= names::kRows; ++n)
    tk::SetChecked(f_.check(names::AddrEn(n)), (image_[AddressRecordAt(n - 1).offset] & 0x80) != 0);
}

// All folders closed first, then each folder of the image with its length
// in place before its box is checked: an image within the total of 99 comes
// back exactly, whatever the window held before.
void Decoder::Folders()
{
  // With the boxes cleared first, lengths left from the earlier form cannot count towards the
  // total while the new folders go in.
  for (int k = 0; k < kFolders; ++k)
    tk::SetChecked(f_.check(names::FolderActive(k)), false);
  for (int k = 0; k < kFolders; ++k) {
    const FolderSetting folder =
        DecodeFolderSlot({uint8_t(Bits(FolderFirst(k))), uint8_t(Bits(FolderLast(k)))});
    QWidget* title = f_.widget(names::FolderTitle(k));
    QLineEdit* length = f_.edit(names::FolderLength(k));
    // A closed folder keeps its old length text; only its title and length fields are disabled.
    if (!folder.enabled) {
      title->setEnabled(false);
      length->setEnabled(false);
      continue;
    }
    tk::SetText(length, QString::number(folder.length));
    tk::SetChecked(f_.check(names::FolderActive(k)), true);
    // The box is read back because a rule may have refused the tick; the fields are opened only if
    // it stayed.
    if (f_.check(names::FolderActive(k))->isChecked()) {
      title->setEnabled(true);
      length->setEnabled(true);
    }
  }
}

} // namespace

// The image must already be in the form's outgoing buffer. The version is passed in because the
// image's pager need not be the one the form last noted.
void DecodeImage(Fields& f, int version)
{
  Decoder(f, version).Run(false);
}

void TakeHardwareSettings(Fields& f)
{
  // In the family's table the version has no effect on this walk, since the one step that looks at
  // it is not marked as hardware.
  Decoder(f, f.PagerFirmwareMajor).Run(true);
}

void ShowCheckValues(Fields& f, QCheckBox* box, int position, int bit)
{
  // The bit is shifted down to the lowest place and masked: for a byte of 0x05, bit 2 gives 1 and
  // bit 1 gives 0. The position is not checked against the image's size.
  tk::SetChecked(box, (f.image.outgoing()[position] >> bit) & 1);
}

void FillText(Fields& f, QLineEdit* field, int position, int width)
{
  const uint8_t* image = f.image.outgoing();
  // A first byte of zero means no name, and the field is emptied so that an earlier name does not
  // remain.
  if (image[position] == 0) {
    tk::SetText(field, QString());
    return;
  }
  // The name's bytes up to its first zero, however long the field.
  tk::SetText(field, StoredText(image, {position, width}, width));
}
