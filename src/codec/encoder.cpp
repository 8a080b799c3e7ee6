/*
 * Writes the form's fields into its outgoing image, walking the same binding table as the decoder.
 * The bytes are changed in place, so those that no entry covers keep what the image held before.
 * Some steps first run a field's exit rule and store the text it leaves. The folder check is the
 * one step that can refuse: it logs the reason and ends the walk, and EncodeImage makes its
 * failure from the log lines added since it began.
 */
#include "codec/encoder.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "codec/bindings.h"
#include "image/address_record.h"
#include "image/bit_reverse.h"
#include "image/chip_values.h"
#include "image/folder_slots.h"
#include "image/value_text.h"
#include "settings/channel_frequency.h"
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

// Both limits are themselves allowed: 0xA0 and 0xC0 are stored as given, while 0x9F and 0xC1
// become 0xB6.
constexpr uint8_t kOverheatLow = 0xA0;
constexpr uint8_t kOverheatHigh = 0xC0;
constexpr uint8_t kOverheatDefault = 0xB6;

class Encoder {
public:
  explicit Encoder(Fields& f) : f_(f), image_(f.image.outgoing()) {}

  // Walks the binding table; false where a step refuses.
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
  int Number(const QString& name) const { return tk::StrToInt(f_.edit(name)->text()); }
  // Pads the field to its width first; the user sees it padded.
  void PutText(imagemap::Bytes at, const QString& name)
  {
    QLineEdit* edit = f_.edit(name);
    // The exit rule may rewrite the field, so the text must be read after it.
    FixedStringExit(edit);
    StoreText(image_, at, edit->text());
  }
  bool RunStep(codec::Step step);
  bool FoldersStorable();
  void FixedBytes();

  Fields& f_;
  uint8_t* image_;
};

// Nothing is rolled back on a refusal: the entries before it are already in the image, which a
// caller must then not take as complete.
bool Encoder::Run()
{
  for (const codec::Binding& b : codec::Bindings(*f_.model)) {
    switch (b.kind) {
    case codec::Bind::Check:
      Put(image_, b.bits, Checked(b.name));
      break;
    case codec::Bind::Index:
      Put(image_, b.bits, Index(b.name));
      break;
    case codec::Bind::Shown:
      // The counterpart of the decoder's minus 3: item 2 is stored as 5.
      Put(image_, b.bits, Index(b.name) + 3);
      break;
    case codec::Bind::Number:
      Put(image_, b.bits, unsigned(Number(b.name)));
      break;
    case codec::Bind::Step:
      if (!RunStep(b.step))
        return false;
      break;
    }
  }
  return true;
}

bool Encoder::RunStep(codec::Step step)
{
  using codec::Step;
  switch (step) {
  case Step::None:
    break;
  case Step::SerialAndRangeTime: {
    PutText(Serial, "serial");
    // Run before the number is read, so that any correction the exit rule makes is what gets
    // stored.
    RangeTimeExit(f_);
    const int range = Number("rangetime");
    if (f_.PagerFirmwareMajor <= 2) {
      image_[RangeTimeV2.byte] = uint8_t(range);
    } else {
      // Low byte first, as the decoder reads it: 300 is stored as 0x2C 0x01.
      image_[RangeTimeV3.offset] = uint8_t(range);
      image_[RangeTimeV3.offset + 1] = uint8_t(range >> 8);
    }
    break;
  }
  case Step::UrgentCallType:
    if (Checked("method28a"))
      Put(image_, Method28a, 1);
    else
      Put(image_, UrgCallType, Index("urgcalltype"));
    break;
  case Step::Backlight:
    // The mask keeps the index inside the table of four codes.
    image_[Backlight.byte] = BacklightCodes[Index("backlight") & 3];
    break;
  case Step::TonePatterns:
    for (int i = 0; i < kTonePatterns; ++i) {
      // The two bytes keep the order of the digits: the first pair goes to the lower offset.
      const auto bytes = HexToBytes(f_.edit(names::kTonePatterns[i])->text());
      image_[TonePattern(i).offset] = bytes[0];
      image_[TonePattern(i).offset + 1] = bytes[1];
    }
    break;
  case Step::HoldTime:
    image_[LcdHoldTime.byte] = uint8_t(Number("lcdholdtime"));
    break;
  case Step::Password:
    // Stored as typed, without the exit rule that pads the other texts.
    StoreText(image_, Password, f_.edit("password")->text());
    break;
  case Step::OtaKillCmd:
    Put(image_, OtaKillCmd, Checked("otaKillCmd"));
    break;
  case Step::OverheatVoltage: {
    // Out of the chip's range: the default.
    uint8_t overheat = uint8_t(ParseByteText(f_.edit("overheatVoltage")->text()));
    if (overheat < kOverheatLow || overheat > kOverheatHigh)
      overheat = kOverheatDefault;
    image_[OverheatVoltage.byte] = overheat;
    break;
  }
  case Step::HelloMessage:
    PutText(HelloMsg, "hellomsg1");
    break;
  case Step::FolderTitles:
    // Nothing of the folders is stored unless all of them can be.
    if (!FoldersStorable())
      return false;
    // Written only once the folder check has passed, so a refused save leaves these bytes alone as
    // well.
    FixedBytes();
    for (int k = 0; k < kFolders; ++k)
      FixedStringExit(f_.edit(names::FolderTitle(k)));
    for (int k = 0; k < kFolders; ++k)
      StoreText(image_, FolderTitle(k), f_.edit(names::FolderTitle(k))->text());
    break;
  case Step::RowSwitches:
    // Stored with the addresses.
    break;
  case Step::Folders: {
    // Unticked folders keep the default setting, whatever length their field still shows.
    std::array<FolderSetting, kFolders> folders{};
    for (int k = 0; k < kFolders; ++k)
      if (Checked(names::FolderActive(k)))
        folders[k] = {true, tk::StrToInt(f_.edit(names::FolderLength(k))->text())};
    // The FolderTitles step ran earlier in the table and refused a wrong total or a ticked folder
    // shorter than 1, so the lengths can be laid out here without another check.
    const auto folderSlots = AssignFolderSlots(folders);
    for (int k = 0; k < kFolders; ++k) {
      image_[FolderFirst(k).byte] = folderSlots[k].first;
      image_[FolderLast(k).byte] = folderSlots[k].last;
    }
    break;
  }
  case Step::PrivateFunControl:
    Put(image_, PrivateFunControl, Checked("privateFunControl"));
    break;
  case Step::ChannelSpacing:
    // Stored with the frequency words.
    break;
  case Step::Addresses:
    for (int n = 1; n <= names::kRows; ++n) {
      // The row's switch and its capcode share one record and have to be encoded together, which
      // is why the RowSwitches step writes nothing.
      const AddressRecord record{Checked(names::AddrEn(n)) != 0,
                                 uint32_t(tk::StrToInt(f_.edit(names::Address(n))->text()))};
      const auto bytes = EncodeAddressRecord(n - 1, record);
      std::copy(bytes.begin(), bytes.end(), image_ + AddressRecordAt(n - 1).offset);
    }
    break;
  case Step::Baudrate:
    // Two bits in reverse order: item 1 (01) is stored as 2 (10).
    Put(image_, Baudrate, rev2(Index("baudrate")));
    break;
  // The callers have brought BS1 and BS3 into their ranges.
  case Step::Bs3: {
    // Six bits split into the upper two and the lower four, each group reversed by itself. For 18
    // (010010) the upper part 01 is stored as 10 and the lower part 0010 as 0100.
    const unsigned bs3 = unsigned(Number("bs3"));
    Put(image_, Bs3High, rev2(bs3 >> 4));
    Put(image_, Bs3Low, rev4(bs3 & 15));
    break;
  }
  case Step::Bs1: {
    // Split the other way round from BS3, into the upper four bits and the lower two. For 33
    // (100001) the upper part 1000 is stored as 0001 and the lower part 01 as 10.
    const unsigned bs1 = unsigned(Number("bs1"));
    Put(image_, Bs1High, rev4(bs1 >> 2));
    Put(image_, Bs1Low, rev2(bs1 & 3));
    break;
  }
  case Step::FilterStrength: {
    const unsigned filter = Index("filter_strength");
    // Items before kFilterOff switch the filter on, and their index is the strength. The strength
    // bits are written in either case, so no old value remains in them.
    Put(image_, FilterOn, filter < unsigned(chip::kFilterOff) ? 1 : 0);
    Put(image_, FilterStrength, rev2(filter & 3));
    break;
  }
  case Step::ErrorRate:
    // Three bits in reverse order: item 1 (001) is stored as 4 (100), and item 3 (011) as 6 (110).
    Put(image_, ErrorRate, rev3(Index("error_rate")));
    break;
  case Step::OtaKillMessage:
    PutText(OtaKillMsg, "otaKillMsg");
    break;
  case Step::ChannelFrequency:
    // Works on the form rather than on a value passed in, and stores the channel spacing along
    // with the frequency.
    EncodeChannelFrequency(f_);
    break;
  case Step::UrgentCalls:
    for (int n = 1; n <= names::kRows; ++n)
      for (int t = 0; t < 4; ++t) {
        const imagemap::Bits bit = UrgentCall(n, t);
        GetCheckValues(f_, f_.check(names::UrgentCall(n, t)), bit.byte, bit.low);
      }
    break;
  case Step::ToneNames:
    for (int n = 1; n <= names::kRows; ++n)
      for (int t = 0; t < 4; ++t)
        GetTextValues(f_, f_.edit(names::ToneName(n, t)), ToneName(n, t).offset,
                      ToneName(n, t).length);
    break;
  case Step::CapcodeNames:
    // Runs after the tone names, so a closing zero from those cannot wipe the start of a capcode
    // name.
    for (int n = 1; n <= names::kRows; ++n)
      GetTextValues(f_, f_.edit(names::CapcodeName(n)), CapcodeName(n).offset,
                    CapcodeName(n).length);
    break;
  }
  return true;
}

// The bytes every image carries whatever the settings.
void Encoder::FixedBytes()
{
  // Set on each save that passes the folder check, so they are right even if the image held other
  // values there.
  for (int i = 0; i < FixedMarks.length; ++i)
    image_[FixedMarks.offset + i] = FixedMarksValue[i];
  image_[Fixed248.byte] = Fixed248Value;
  image_[Fixed249.byte] = 0;
  for (int i = 0; i < Fixed252.length; ++i)
    image_[Fixed252.offset + i] = Fixed252Value[i];
  Put(image_, Fixed294, 1);
}

bool Encoder::FoldersStorable()
{
  // Each refusal logs its message before returning, because EncodeImage has no other source for
  // the reason.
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

Outcome EncodeImage(Fields& f)
{
  // Taken before the walk, so that only lines logged during this encoding can become the reason of
  // a failure.
  const quint64 mark = f.LogLineCount();
  return Encoder(f).Run() ? Outcome::Success() : f.FailureSince(mark);
}

void GetCheckValues(Fields& f, const QCheckBox* box, int position, int bit)
{
  uint8_t& byte = f.image.outgoing()[position];
  if (box->isChecked())
    byte = uint8_t(byte | 1u << bit);
  else if (bit == 0)
    byte = 0;
}

// Copies at most width characters, one byte each, and closes them with a zero. "ABC" in a width of
// 16 writes four bytes and leaves the other twelve as they were; they do not show later, because
// FillText stops at the first zero. An empty field writes just the zero, which reads back as no
// name.
void GetTextValues(Fields& f, const QLineEdit* field, int position, int width)
{
  // The zero after a full-width text lands on the first byte of the next
  // field, which is written after this one.
  const QByteArray bytes = field->text().left(width).toLatin1();
  uint8_t* at = f.image.outgoing() + position;
  std::copy(bytes.begin(), bytes.end(), at);
  at[bytes.size()] = 0;
}
