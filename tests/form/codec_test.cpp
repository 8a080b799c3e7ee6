// Encoding the settings into an image and decoding an image into them.

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "busy_settings.h"
#include "codec/bindings.h"
#include "codec/decoder.h"
#include "codec/encoder.h"
#include "field_snapshot.h"
#include "image/value_text.h"
#include "qt_printers.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/field_table.h"
#include "settings/folders.h"
#include "settings/settings_form.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace names;

namespace {

using Image = std::vector<uint8_t>;

// Returns a copy of the 1024 outgoing bytes, so the result stays as it is when the same form is
// encoded or decoded again.
Image Encode(Fields& f)
{
  // Decode writes to this same buffer, so without the clearing a byte the encoder leaves alone
  // could show a leftover of an earlier image and not 0.
  std::fill_n(f.image.outgoing(), 1024, uint8_t(0));
  EXPECT_TRUE(EncodeImage(f));
  return Image(f.image.outgoing(), f.image.outgoing() + 1024);
}

// Puts the image where DecodeImage takes its input, the buffer Encode also fills. The copy checks
// no length, so the image must not exceed the buffer; those made by Encode have 1024 bytes. The
// version matters to the result: rangetime comes from byte 9 for version 2 and from bytes 44 and
// 45 for version 3.
void Decode(Fields& f, const Image& image, int version = 3)
{
  std::copy(image.begin(), image.end(), f.image.outgoing());
  DecodeImage(f, version);
}

// What the load path runs after decoding.
void DecodeAsLoaded(Fields& f, const Image& image)
{
  Decode(f, image);
  msgtypeChange(f);
  for (int n = 1; n <= kRows; ++n)
    FixedNumberExit(f.edit(Address(n)));
}

// An empty log still gives a list of one empty string, because split keeps empty parts, so last()
// on the result is valid.
QStringList LogLines(const Fields& f)
{
  return f.widget("Memo1")->property("plainText").toString().split('\n');
}

// Another window state for the busy image to land in: other rows in use,
// other folders checked with lengths that would crowd the image's folders.
void MakeCrowded(Fields& f)
{
  tk::SelectItem(f.list("msgtype3"), 1);
  msgtypeChange(f);
  // Rows the image uses, out of use here: switching them on while the
  // image's public rows are still off must not close the folders.
  for (int n : {1, 2, 7})
    tk::SetChecked(f.check(AddrEn(n)), false);
  // Eight folders of 12 and the ninth of 3 make 96 + 3 = 99, the largest total that is not over
  // 99. An image's folders therefore fit only if the decoder does not add them to the lengths
  // already here.
  for (int k = 0; k < 8; ++k) {
    tk::SetText(f.edit(FolderLength(k)), "12");
    tk::SetChecked(f.check(FolderActive(k)), true);
  }
  tk::SetText(f.edit(FolderLength(8)), "3");
  tk::SetChecked(f.check(FolderActive(8)), true);
  tk::SetText(f.edit("lcdholdtime"), "7");
  // With method28a set, decoding keeps the window's urgcalltype. The decoder has to go by the flag
  // in the image, not by this one, or an image with the flag clear would lose its urgcalltype.
  tk::SetChecked(f.check("method28a"), true);
}

} // namespace

// Compares the default image run by run. Bytes between the runs, such as 82 to 206, are not
// compared here.
TEST(Encoder, DefaultsGiveTheDocumentedBytes)
{
  SettingsForm form(FormUse::Shown);
  const Image image = Encode(form.fields());
  struct Run {
    int offset;
    std::vector<uint8_t> bytes;
  };
  // Folder names are nine bytes apart from byte 72, so the F at byte 81 begins the second name and
  // the sixteenth starts at 72 + 15 * 9 = 207. The six bytes at 256 are the PLL block of 457.00000
  // MHz with spacing 0 on the SM5170, the same as in the PLL block test.
  const Run runs[] = {
      {0, {0x00, '0', '0', '0', '0', '0', '0', '0', '0', 0x00}},
      {10, {0x25, 0x00, 0x00, 77, 0xFF, 0xFC, 0xCF, 0xFC, 0xCC, 0xC0, 0x26, 0x4C}},
      {22, {0xA0, 0x00, 0x80, 0x00, 0xD1, 0xB1, 0x21, 20, 0x00, 0x07, 0x00, 10, 0x48}},
      {35, {'9', '5', '3', '0', 0x88, 0x02, 0x51, 0x00, 0xB6, 0xF0, 0x00}},
      {46, {' ', 'K', 'A', 'L', 'M', 'O', ' ', 'P', 'A', 'G', 'I', 'N', 'G', ' '}},
      {60, {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x2B, 0x2D, 0x2A, 0x00}},
      {72, {'F', 'O', 'L', 'D', 'E', 'R', ' ', '0', '0', 'F'}},
      {207, {'F', 'O', 'L', 'D', 'E', 'R', ' ', '1', '5', 255, 0, 255, 0}},
      {246, {255, 0, 1, 0, 0x13, 0x00, 0x53, 0x04, 0x24, 0x00}},
      {256, {0x01, 0x22, 0x08, 0x00, 0x01, 0x00, 0x86, 0xC0, 0x4B, 0x21, 0x86, 0xC4, 0x4B, 0xA1}},
      {290, {0x86, 0xC7, 0x4B, 0xD1, 0x02, 0x84, 0xEF, 0x95, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {307, {'P', 'A', 'G', 'E', 'R'}},
      {343, {'R', '!', ' ', ' ', 0, 0}},
      {1020, {0, 0, 0, 0}},
  };
  for (const Run& r : runs)
    for (size_t i = 0; i < r.bytes.size(); ++i)
      EXPECT_EQ(image[size_t(r.offset) + i], r.bytes[i]) << "byte " << r.offset + int(i);
  // From byte 347 on lie tone names and, from 859, address names, which are empty by default. The
  // last four bytes are covered by the final run above.
  EXPECT_TRUE(
      std::all_of(image.begin() + 347, image.begin() + 1020, [](uint8_t b) { return b == 0; }));
}

TEST(Codec, DefaultsSurviveEncodingAndDecodingIntoAChangedWindow)
{
  SettingsForm defaults(FormUse::Shown);
  const auto expected = StoredSettings(defaults.fields());
  const Image image = Encode(defaults.fields());

  SettingsForm form(FormUse::Shown);
  Fields& f = form.fields();
  // The window is changed before decoding, so a setting the decoder forgets keeps its changed
  // value and appears among the differences.
  MakeBusy(f);
  DecodeAsLoaded(f, image);
  EXPECT_EQ(Differences(expected, StoredSettings(f)), QStringList());
  EXPECT_EQ(f.edit("channelfreq")->text(), "457.00000");
}

TEST(Codec, BusySettingsSurviveEncodeDecodeEncodeByteForByte)
{
  SettingsForm source(FormUse::Shown);
  MakeBusy(source.fields());
  const Image first = Encode(source.fields());
  // The snapshot comes after Encode because encoding may rewrite a field: a serial of AB is padded
  // to eight characters and an empty rangetime becomes 30. Taken earlier, it could differ from
  // what decoding rightly shows.
  const auto expected = StoredSettings(source.fields());

  SettingsForm target(FormUse::Shown);
  Fields& f = target.fields();
  MakeCrowded(f);
  // Counted after MakeCrowded, so that lines its own changes may have logged are not blamed on the
  // decoding.
  const qsizetype lines = LogLines(f).size();
  DecodeAsLoaded(f, first);
  EXPECT_EQ(LogLines(f).size(), lines) << "a valid image decodes without trim or refusal lines";
  EXPECT_EQ(Differences(expected, StoredSettings(f)), QStringList());
  // Encoding again also catches a stored value that the field snapshot might not cover.
  const Image second = Encode(f);
  EXPECT_EQ(first, second);
}

TEST(Decoder, EdgeCasesOfStoredValues)
{
  SettingsForm base(FormUse::Shown);
  const Image defaults = Encode(base.fields());
  struct Case {
    const char* what;
    std::vector<std::pair<int, uint8_t>> patch;
    int version;
    const char* field;
    QString value; // text, item index, or checked/unchecked
  };
  // Some values worked out: bytes 44 and 45 of 0xFF read as a signed 16-bit number give -1. In
  // byte 10, 0x20 is method28a and 0x18 holds urgcalltype, so 0x05 | 0x18 gives item 3. A folder
  // from 15 to 17 has length 17 - 15 + 1 = 3. The first PLL byte 0x49 carries step code 4, which
  // the FS8108 raises by 2, so the spacing is item 2.
  const Case cases[] = {
      {"hold time 20 overrides on time 3", {{11, 3}}, 3, "lcd_on_time", "0"},
      {"hold time 0 keeps on time 3", {{11, 3}, {29, 0}}, 3, "lcd_on_time", "3"},
      {"version 3 reads bytes 44..45 signed",
       {{44, 0xFF}, {45, 0xFF}, {9, 77}},
       3,
       "rangetime",
       "-1"},
      {"version 2 reads byte 9", {{44, 0xFF}, {45, 0xFF}, {9, 77}}, 2, "rangetime", "77"},
      {"second lowcell copy wins", {{34, 0x08}, {39, 0x80}}, 3, "lowcell", "0"},
      {"method28a set keeps urgcalltype", {{10, 0x25 | 0x18}}, 3, "urgcalltype", "0"},
      {"method28a clear takes urgcalltype", {{10, 0x05 | 0x18}}, 3, "urgcalltype", "3"},
      {"lcd_opa below 3 selects nothing", {{10, 0x22}}, 3, "lcd_opa", "-1"},
      {"date format 3 selects nothing", {{39, 0xB8}}, 3, "dateformat", "-1"},
      {"unknown backlight code leaves the list", {{13, 99}}, 3, "backlight", "1"},
      {"repeat call rejection beyond the list", {{251, 9}}, 3, "repeatcallreject", "-1"},
      {"folder 15..17 has length 3", {{222, 15}, {223, 17}}, 3, "pubboxlength3", "3"},
      {"OTA kill set", {{41, 0x59}}, 3, "otaKillCmd", "checked"},
      {"overheat 5", {{43, 5}}, 3, "overheatVoltage", "0x05"},
      {"overheat 0", {{43, 0}}, 3, "overheatVoltage", "0x00"},
      {"tone name with a zero first byte is empty", {{347, 0}, {348, 'X'}}, 3, "Capcode1ToneA", ""},
      {"tone name up to its zero", {{347, 'A'}, {348, 'B'}}, 3, "Capcode1ToneA", "AB"},
      {"Latin-1 byte", {{859, 0xE9}}, 3, "Capcode1Name", QString::fromUtf8("é")},
      {"baudrate bits 01 are item 2", {{295, 0x08}}, 3, "baudrate", "2"},
      {"filter off", {{297, 0x00}}, 3, "filter_strength", "4"},
      {"FS8108 step code back to the spacing", {{256, 0x49}}, 3, "channelspace", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsForm form(FormUse::Shown);
    Fields& f = form.fields();
    Image image = defaults;
    for (const auto& [offset, value] : c.patch)
      image[size_t(offset)] = value;
    // The load path's handlers are left out, so the value is the one the decoder itself leaves in
    // the field.
    Decode(f, image, c.version);
    EXPECT_EQ(FieldValue(f, c.field), c.value);
  }

  // A hello message filling its 14 bytes, followed by no zero.
  SettingsForm form(FormUse::Shown);
  Image image = defaults;
  const char hello[] = "ABCDEFGHIJKLMN";
  for (size_t i = 0; i < 14; ++i)
    image[46 + i] = uint8_t(hello[i]);
  // The message fills bytes 46 to 59. A decoder reading on to the next zero would take this Z as a
  // fifteenth character.
  image[60] = 'Z';
  Decode(form.fields(), image);
  EXPECT_EQ(form.fields().edit("hellomsg1")->text(), "ABCDEFGHIJKLMN");

  // OTA kill cleared: unchecked and disabled again.
  QCheckBox* kill = form.fields().check("otaKillCmd");
  // Enabled and checked first, so that both expectations below show the decoder's work and not the
  // starting state. The default byte 41 is 0x51; the set case above has 0x59, which differs in bit
  // 0x08.
  kill->setEnabled(true);
  tk::SetChecked(kill, true);
  Decode(form.fields(), defaults);
  EXPECT_FALSE(kill->isChecked());
  EXPECT_FALSE(kill->isEnabled());
}

TEST(Encoder, EdgeCasesOfFieldValues)
{
  struct Case {
    const char* what;
    const char* field;
    const char* text;
    int firmware;
    std::vector<std::pair<int, uint8_t>> bytes;
    const char* textAfter;
  };
  // An overheat value that is out of range or unreadable is stored as 182, which is 0xB6, while
  // its text stays. A range of 300 is 0x012C, stored low byte first in 44 and 45; firmware 2 has
  // one byte for it, so the value is capped at 255 and the text follows.
  const Case cases[] = {
      {"overheat default", "overheatVoltage", "0xB6", 3, {{43, 182}}, "0xB6"},
      {"overheat below range", "overheatVoltage", "0x9F", 3, {{43, 182}}, "0x9F"},
      {"overheat top of range", "overheatVoltage", "0xC0", 3, {{43, 192}}, "0xC0"},
      {"overheat not hexadecimal", "overheatVoltage", "0xG1", 3, {{43, 182}}, "0xG1"},
      {"overheat decimal", "overheatVoltage", "170", 3, {{43, 170}}, "170"},
      {"tone pattern F", "tonepatternA", "F", 3, {{14, 0xFC}, {15, 0xCC}}, "F"},
      {"range 300 firmware 3", "rangetime", "300", 3, {{9, 0}, {44, 0x2C}, {45, 0x01}}, "300"},
      {"range 300 firmware 2", "rangetime", "300", 2, {{9, 255}, {44, 0}, {45, 0}}, "255"},
      {"range empty", "rangetime", "", 3, {{44, 30}}, "30"},
      {"serial padded",
       "serial",
       "AB",
       3,
       {{1, 'A'}, {2, 'B'}, {3, ' '}, {8, ' '}, {9, 0}},
       "AB      "},
      {"passcode short", "password", "12", 3, {{35, '1'}, {36, '2'}, {37, 0}, {38, 0}}, "12"},
      {"character beyond Latin-1",
       "Capcode2Name",
       "x\u20ACy",
       3,
       {{875, 'x'}, {876, '?'}, {877, 'y'}},
       "x\u20ACy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsForm form(FormUse::Shown);
    Fields& f = form.fields();
    // Must be set before encoding, since it decides where and how rangetime is stored.
    f.PagerFirmwareMajor = uint8_t(c.firmware);
    tk::SetText(f.edit(c.field), QString::fromUtf8(c.text));
    const Image image = Encode(f);
    for (const auto& [offset, value] : c.bytes)
      EXPECT_EQ(image[size_t(offset)], value) << "byte " << offset;
    EXPECT_EQ(f.edit(c.field)->text(), QString::fromUtf8(c.textAfter));
  }

  SettingsForm form(FormUse::Shown);
  Fields& f = form.fields();
  tk::SelectItem(f.list("lowcell"), 1);
  tk::SetChecked(f.check("method28a"), true);
  tk::SelectItem(f.list("urgcalltype"), 3);
  tk::SetText(f.edit("Capcode1ToneA"), "0123456789ABCDEF");
  // Tone A fills its 16 bytes, 347 to 362, with no room for a zero. Tone B is emptied so that byte
  // 363 shows whether tone A ran over.
  tk::SetText(f.edit("Capcode1ToneB"), "");
  const Image image = Encode(f);
  EXPECT_EQ(image[34] & 0x08, 0x08);
  EXPECT_EQ(image[39] & 0x08, 0x08);
  EXPECT_EQ(image[10] & 0x18, 0) << "urgcalltype is not stored with method28a";
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&image[347]), 16), "0123456789ABCDEF");
  EXPECT_EQ(image[363], 0);
}

TEST(Encoder, RefusesFoldersThatCannotBeStored)
{
  struct Case {
    const char* what;
    const char* first;
    const char* second; // set after checking, as loaded settings may be
    QString line;
  };
  const Case cases[] = {
      {"60 and 40 make 100", "60", "40", LogMessages[MsgFoldersOver99]},
      {"a checked folder of no length", "60", "0", LogMessages[MsgLengthOneOrGreater]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsForm form(FormUse::Shown);
    Fields& f = form.fields();
    tk::SelectItem(f.list("msgtype1"), 1);
    msgtypeChange(f);
    tk::SetText(f.edit(FolderLength(0)), c.first);
    tk::SetChecked(f.check(FolderActive(0)), true);
    tk::SetChecked(f.check(FolderActive(1)), true);
    // Set once the folder is checked, so the total of 100 or the length of 0 is first met by the
    // encoder.
    tk::SetText(f.edit(FolderLength(1)), c.second);
    std::fill_n(f.image.outgoing(), 1024, uint8_t(0));
    // Called directly because Encode expects success. The refusal must reach the caller in the
    // outcome and the user as the last log line.
    const Outcome outcome = EncodeImage(f);
    EXPECT_FALSE(outcome);
    EXPECT_EQ(outcome.line, c.line);
    EXPECT_EQ(LogLines(f).last(), c.line);
  }
}

// The binding table names real controls of the right kind, and no two
// plain bindings share a bit (a new entry that overlaps another would make
// one of them read back wrong). `lowcell` is stored twice on purpose.
TEST(Bindings, NameControlsOfTheirKindAndNeverShareABit)
{
  std::map<std::pair<int, int>, QString> owner; // (byte, bit) -> control
  for (const codec::Binding& b : codec::Bindings()) {
    if (b.kind == codec::Bind::Step) {
      EXPECT_NE(b.step, codec::Step::None);
      continue;
    }
    SCOPED_TRACE(b.name.toStdString());
    const FieldDescriptor* field = FindField(b.name);
    // Stops the test on an unknown name, because the field is dereferenced below.
    ASSERT_NE(field, nullptr);
    const FieldKind expected = b.kind == codec::Bind::Check    ? FieldKind::Check
                               : b.kind == codec::Bind::Number ? FieldKind::Text
                                                               : FieldKind::List;
    EXPECT_EQ(field->kind, expected);
    EXPECT_TRUE(imagemap::Inside(b.bits));
    if (!b.keptWhile.isEmpty()) {
      EXPECT_NE(FindField(b.keptWhile), nullptr);
    }
    for (int bit = b.bits.low; bit < b.bits.low + b.bits.width; ++bit) {
      // emplace keeps the first owner of a bit and returns it, so a clash can name both controls.
      // A control that meets its own bit again passes.
      const auto [at, fresh] = owner.emplace(std::pair{b.bits.byte, bit}, b.name);
      EXPECT_TRUE(fresh || at->second == b.name) << "bit " << bit << " of byte " << b.bits.byte
                                                 << " also belongs to " << at->second.toStdString();
    }
  }
}
