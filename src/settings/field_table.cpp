/*
 * Describes the controls of the settings window as data: name, kind, default value, caption, hint
 * and grid place. Maker functions start a descriptor, chained F calls refine it, and BuildTable
 * appends it under the area current at that moment. The table is built on the first call of
 * FieldTable and stays unchanged; FindField indexes it by name, and LabelName and AccessibleName
 * derive the texts an entry leaves out. Names must match those in field_names.h and those the
 * setting rules look up, such as `channelfreq`.
 */
#include "settings/field_table.h"

#include "settings/field_names.h"

#include <QHash>

namespace {

// Small builder so each control reads as one line of the table.
struct F {
  FieldDescriptor d;

  F& hint(const QString& h)
  {
    d.hint = h;
    return *this;
  }
  F& font(FieldFont f)
  {
    d.font = f;
    return *this;
  }
  F& flags(unsigned f)
  {
    // Flags add up over several calls, unlike the other setters, which replace the earlier value.
    d.flags |= f;
    return *this;
  }
  F& at(int row, int col, int span = 1)
  {
    d.row = row;
    d.col = col;
    d.span = span;
    return *this;
  }
  // Sets the column and leaves the row untouched, for controls that are not placed with at().
  F& col(int c, int span = 1)
  {
    d.col = c;
    d.span = span;
    return *this;
  }
  // The name is that of the label control, not of the field. Left empty, LabelName makes one from
  // the field's name.
  F& label(const QString& text, const QString& name = {})
  {
    d.label = text;
    d.labelName = name;
    return *this;
  }
  // Needed where the visible caption is absent or does not tell the control apart, as in the cells
  // of a grid; it takes precedence over label and text in AccessibleName.
  F& named(const QString& accessible)
  {
    d.accessible = accessible;
    return *this;
  }
  F& suffix(const QString& text, const QString& name)
  {
    d.suffix = text;
    d.suffixName = name;
    return *this;
  }
};

F Edit(const QString& name, const QString& text, int maxLength)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Text;
  f.d.text = text;
  f.d.maxLength = maxLength;
  return f;
}

F List(const QString& name, const QStringList& items, int index)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::List;
  f.d.items = items;
  f.d.index = index;
  return f;
}

F Check(const QString& name, const QString& caption, bool checked)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Check;
  f.d.text = caption;
  f.d.checked = checked;
  // Check boxes start in column 0; a later at() or col() in the chain overrides this.
  f.d.col = 0;
  return f;
}

F Caption(const QString& name, const QString& caption)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Label;
  f.d.text = caption;
  return f;
}

F Button(const QString& name, const QString& caption)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Button;
  f.d.text = caption;
  return f;
}

// Both ends are included, and a last below first gives an empty list. The pattern needs a %1 for
// the number: Numbered(1, 8, "%1s") gives "1s" to "8s".
QStringList Numbered(int first, int last, const QString& pattern)
{
  QStringList items;
  for (int i = first; i <= last; ++i)
    items << pattern.arg(i);
  return items;
}

const QString kTones = QStringLiteral("ABCD");
const QString kColumns = QStringLiteral("ABCD"); // the four folder columns

std::vector<FieldDescriptor> BuildTable()
{
  std::vector<FieldDescriptor> t;
  // The lambda below holds this variable by reference, so each assignment to it redirects the
  // entries added after it. A new section must set it before its first add.
  Area area = Area::Top;
  // Each control goes into the area of the section it is listed in.
  auto add = [&](F f) {
    // The descriptor is moved out of the builder, which is why add takes F by value; the area set
    // here replaces whatever the builder held.
    f.d.area = area;
    t.push_back(std::move(f.d));
  };

  // --- Top panel ----------------------------------------------------------
  area = Area::Top;
  add(Edit("TxtPagerNumber", "00000000", 8)
          .flags(RunState)
          .label("Pager number:", "LblPagerNumber"));
  add(Caption("LblInfoRWPager", "Pager").font(FieldFont::Notice).flags(Hidden | SameRow).col(2));
  add(Button("Preview", "&Preview and Print").flags(SameRow).col(3));

  // --- Tab "Addresses" ----------------------------------------------------
  area = Area::AddressGrid;
  const QStringList headers = {"PN", "Fm", "Auto inc", "Permission", "Msg type"};
  const QStringList headerNames = {"lblPN", "lblFm", "lblAutoInc", "lblPermission", "lblMsgType"};
  // The short captions explained where they stand.
  const QStringList headerHints = {
      "Pager number: the receive address (capcode), 0 to 2097151",
      "Frame: the address's transmission frame (the address modulo 8)",
      "Auto increment: added to the address after each write, for a series of pagers",
      "Permission flag of the address, stored in the pager",
      "Message type: private, or public (messages go to the public folders)"};
  // The three lists run in parallel, so a new column needs an entry in each. Captions start at
  // column 1 because column 0 holds the row's check box.
  for (int i = 0; i < headers.size(); ++i)
    add(Caption(headerNames[i], headers[i]).hint(headerHints[i]).at(0, 1 + i));
  // Each tone takes two columns, format and urgent call, after the five captions above: tone A has
  // 6 and 7, tone D has 12 and 13. The rows below use the same sums and must change with them.
  for (int x = 0; x < 4; ++x) {
    add(Caption(QStringLiteral("lblTone%1").arg(kTones[x]),
                QStringLiteral("%1 Tone").arg(kTones[x]))
            .hint(QStringLiteral("Format of the messages on tone %1: numeric, alpha, disabled "
                                 "or tone only")
                      .arg(kTones[x]))
            .at(0, 6 + 2 * x));
    add(Caption(QStringLiteral("LblUrgentCall%1").arg(kTones[x]), "UC")
            .hint(QStringLiteral("Urgent call: calls on tone %1 alert as urgent calls")
                      .arg(kTones[x]))
            .at(0, 7 + 2 * x));
  }
  // The order matters: AddrFormatChange compares the list's index with its own kAlpha, 1, so
  // "Alpha" has to stay second. It is also the default of every tone.
  const QStringList formats = {"Numeric", "Alpha", "Disable", "Tone"};
  for (int n = 1; n <= 8; ++n) {
    const QString N = QString::number(n);
    const QString row = "Address " + N + ", ";
    add(Check(names::AddrEn(n), "[" + N + "]", true).named(row + "in use").at(n, 0));
    // The defaults run from 2004000 in row 1 to 2004056 in row 8. They are seven digits long,
    // inside the first permitted range and all different, and as multiples of 8 they belong to
    // frame 0, the default of the next field.
    add(Edit(names::Address(n), QString::number(2004000 + 8 * (n - 1)), 7)
            .named(row + "capcode")
            .at(n, 1));
    // The frame is worked out from the address by AddressChange, so the user cannot type into it.
    add(Edit(names::Frame(n), "0", 1)
            .flags(ReadOnly | Disabled | RunState)
            .named(row + "frame")
            .at(n, 2));
    // The items start at 0, so the index equals the increment: index 3 is "3".
    add(List(names::AutoInc(n), Numbered(0, 8, "%1"), 0)
            .flags(RunState)
            .named(row + "auto increment")
            .at(n, 3));
    add(Check(names::Permission(n), " ", false).named(row + "permission").at(n, 4));
    const QString folders = n == 2 ? "1-4" : n == 3 ? "5-8" : "9-12";
    add(List(names::MsgType(n), {"Private", "Public"}, 0)
            .hint(n == 1 ? QString() : "Select Private will disable message folder " + folders)
            .named(row + "message type")
            .at(n, 5));
    for (int x = 0; x < 4; ++x) {
      add(List(names::Format(n, x), formats, 1)
              .named(row + kTones[x] + " tone format")
              .at(n, 6 + 2 * x));
      add(Check(names::UrgentCall(n, x), QString(), false)
              .named(row + kTones[x] + " tone urgent call")
              .at(n, 7 + 2 * x));
    }
  }

  area = Area::AddressNames;
  add(Caption("LblNameHeader", "Address name").at(0, 1));
  for (int x = 0; x < 4; ++x)
    add(Caption(QStringLiteral("LblToneName%1").arg(kTones[x]),
                QStringLiteral("%1 tone name").arg(kTones[x]))
            .at(0, 2 + x));
  for (int n = 1; n <= 8; ++n) {
    const QString N = QString::number(n);
    const QString row = "Address " + N + ", ";
    add(Edit(names::CapcodeName(n), QString(), 16)
            .label("[" + N + "]", "LblNameRow" + N)
            .named(row + "name")
            .at(n, 1));
    // Name columns follow the address name in column 1, one per tone: A in 2, D in 5. There are no
    // urgent-call columns between them here, unlike in the address grid.
    for (int x = 0; x < 4; ++x)
      add(Edit(names::ToneName(n, x), QString(), 16)
              .named(row + kTones[x] + " tone name")
              .at(n, 2 + x));
  }

  // --- Tab "Folders" ------------------------------------------------------
  area = Area::Folders;
  // A folder column is three grid columns wide: check box at 3c, title at 3c + 1, length at 3c +
  // 2. Column C (c = 2) thus has its title at 7 and its length at 8.
  for (int c = 0; c < 4; ++c) {
    add(Caption(QStringLiteral("lblTitle%1").arg(kColumns[c]), "Title")
            .hint("Title of the public folder, as the pager shows it")
            .at(0, 3 * c + 1));
    add(Caption(QStringLiteral("lblLength%1").arg(kColumns[c]), "Length")
            .hint("Message slots of the folder; the folders in use share 99")
            .at(0, 3 * c + 2));
  }
  for (int k = 0; k < 16; ++k) {
    // Folders 1..8 fill the two left columns, 9..16 the two right ones, row by row.
    const int row = 1 + (k % 8) / 2;
    // The half (k / 8) picks the left or right pair of columns and k % 2 the column within it.
    // Folder index 5 lands in row 3 at base 3, index 10 in row 2 at base 6, index 15 in row 4 at
    // base 9.
    const int base = 3 * ((k / 8) * 2 + k % 2);
    const QString folder = QStringLiteral("Folder %1, ").arg(k + 1);
    // The visible number counts from 1, while the control name ends in the hexadecimal digit of k:
    // the box "[11]" is `pubboxactA`. Folders start disabled, as every address row starts as
    // "Private".
    add(Check(names::FolderActive(k), QStringLiteral("[%1]").arg(k + 1), false)
            .flags(Disabled)
            .named(folder + "in use")
            .at(row, base));
    // The default title counts from 0, so the box "[11]" goes with "FOLDER 10". Two padded digits
    // make every default exactly the nine characters allowed.
    add(Edit(names::FolderTitle(k), QStringLiteral("FOLDER %1").arg(k, 2, 10, QChar('0')), 9)
            .font(FieldFont::Fixed)
            .flags(Disabled)
            .named(folder + "title")
            .at(row, base + 1));
    add(Edit(names::FolderLength(k), "1", 2)
            .flags(Disabled)
            .named(folder + "length")
            .at(row, base + 2));
  }

  // --- Tab "Settings" -----------------------------------------------------
  area = Area::HelloMessage;
  // The default fills all 14 characters; the spaces at both ends are part of it.
  add(Edit("hellomsg1", " KALMO PAGING ", 14)
          .font(FieldFont::LargeBoldFixed)
          .named("Hello message")
          .col(0));

  // The seven names are repeated in kTonePatterns, whose order is that of the image; renaming a
  // field here means renaming it there. The order of entries here only affects the form.
  area = Area::TonePatterns;
  add(Edit("tonepatternA", "FFFC", 4)
          .flags(UpperCase)
          .label("A", "Label1")
          .named("Tone pattern A"));
  add(Edit("tonepatternB", "CFFC", 4)
          .flags(UpperCase | SameRow)
          .label("B", "Label2")
          .named("Tone pattern B")
          .col(3));
  add(Edit("tonepatternC", "CCC0", 4)
          .flags(UpperCase)
          .label("C", "Label3")
          .named("Tone pattern C"));
  add(Edit("tonepatternD", "264C", 4)
          .flags(UpperCase | SameRow)
          .label("D", "Label4")
          .named("Tone pattern D")
          .col(3));
  add(Edit("tonepatternPon", "A000", 4)
          .flags(UpperCase)
          .label("Power on", "LblPowerOn")
          .named("Tone pattern power on"));
  add(Edit("tonepatternLcell", "8000", 4)
          .flags(UpperCase)
          .label("Low cell", "LblLowCell")
          .named("Tone pattern low cell"));
  add(Edit("tonepatternUcall", "D1B1", 4)
          .flags(UpperCase)
          .label("Urgent call", "LblUrgentCall")
          .named("Tone pattern urgent call"));

  // "Disabled" takes index 0, so that index i stands for i seconds: index 3 is "3s".
  const QStringList seconds = QStringList{"Disabled"} + Numbered(1, 8, "%1s");
  // Each time doubles the one before: index i is 4 shifted left by i seconds, so the default of
  // the message display time, index 2, is 16 sec.
  const QStringList displayTimes = {"4 sec", "8 sec", "16 sec", "32 sec", "64 sec"};

  area = Area::SettingsLeft;
  // The range in a hint is only text: the descriptor limits the length, here three characters, and
  // not the value.
  add(Edit("lcdholdtime", "20", 3)
          .hint("1-255 sec, 0=always on")
          .label("LCD hold time", "LblLCDHoldTime"));
  add(List("lcd_on_time", seconds, 0).flags(Disabled).label("LCD ON", "L_lcd_on"));
  add(List("lcd_off_time", seconds, 0).flags(Disabled).label("LCD OFF", "L_lcd_off"));
  add(Check("contrastUnlock", "LCD contrast", false));
  // The check box before it carries the visible caption, so this field has no label and needs a
  // spoken name of its own.
  add(Edit("contrast", "10", 2).hint("range 01-63").flags(SameRow).named("LCD contrast value"));
  add(List("dateformat", {"DD/MM/YY", "MM/DD/YY", "YY/MM/DD"}, 0)
          .label("Date format", "LblDateFormat"));
  add(List("autospace", {"Disabled", "Enabled"}, 1).label("Auto spacing", "LblAutoSpacing"));
  add(List("msgdisptime", displayTimes, 2).label("Msg display time", "LblMsgDisplayTime"));
  // The first five items agree with the display times; the two added ones do not continue the
  // doubling, so index 5 is 120 sec and not 128.
  add(List("alerttime", displayTimes + QStringList{"120 sec", "Endless"}, 1)
          .label("Alert time", "LblAlertTime"));

  area = Area::SettingsMiddle;
  add(List("lowcell", {"0 sec", "16 sec"}, 1).label("Low cell delay", "LblLowCellDelay"));
  add(Edit("rangetime", "240", 3)
          .hint("0: always on")
          .label("Out of range delay", "L_rangetime")
          .suffix("sec", "L_rangetimeSec"));
  add(List("pubcallno", {"Visible", "Invisible"}, 0).label("Public call no.", "LblPublicCallNo"));
  add(List("baudrate", {"512 bps", "1200 bps", "2400 bps"}, 0).label("Baud rate", "LblBaudRate"));
  add(List("polarity", {"Normal", "Inverse"}, 0).label("Polarity", "LblPolarity"));
  add(Edit("channelfreq", "457.00000", 9)
          .label("Channel freq", "LblChannelFreq")
          .suffix("MHz@", "LblMHz"));
  // EncodeChannelFrequency passes the bare index to the encoder, so reordering or inserting items
  // would change the spacing that is encoded.
  add(List("channelspace", {"25 kHz", "20 kHz", "12.5 kHz", "10 kHz", "6.25 kHz", "5 kHz"}, 0)
          .flags(SameRow)
          .named("Channel spacing")
          .col(2));
  // The two spaces at the end bring the default to the full 40 characters.
  add(Edit("otaKillMsg", "PAGER DISABLED! CALL SERVICE PROVIDER!  ", 40)
          .label("OTA kill message", "LblOtaKillMsg")
          .col(1, 2));
  add(List("backlight", {"9:1", "7:3", "5:5", "3:7"}, 1)
          .label("Backlight intensity", "L_backlight"));
  add(Check("privateFunControl", "Del menu", true));
  add(List("delMenu", {"Protect, del, del all", "Del all, del, protect"}, 1)
          .flags(SameRow)
          .named("Del menu order")
          .col(1, 2));
  add(List("urgcallmode", {"Normal", "Continuous"}, 0)
          .label("Urgent call mode", "LblUrgentCallMode"));
  // Shown only while `method28a` is unchecked; otherwise the per-tone urgent-call boxes of the
  // address grid take its place.
  add(List("urgcalltype", {"A tone", "B tone", "C tone", "D tone"}, 0)
          .label("Urgent call type", "LblUrgentCallType"));

  area = Area::SettingsRight;
  add(List("pubfoldermode", {"Continuous", "Discontinuous"}, 0)
          .label("Public folder mode", "LblPublicFolderMode"));
  add(List("repeatcallcheck", {"CT independent", "CT dependent", "Disable"}, 0)
          .label("Repeat call check", "LblRepeatCallCheck"));
  add(List("repeatcallreject", {"Disabled", "1-2 min", "2-3 min", "5-6 min", "10-11 min"}, 0)
          .label("Repeat call rejection", "LblRepeatCallRejection"));
  add(List("numset", {"0-9,'NL'U'SP'-][", "0-9,ABCDE'SP'"}, 0)
          .font(FieldFont::Fixed)
          .label("Numeric char. set", "LblNumericCharSet"));
  // The default, index 7, is "U.K."; an item inserted before it would shift the default too.
  add(List("language",
           {"U.S.", "GERMAN", "SWISS", "FRENCH", "SWEDEN", "PORTUGAL", "SPAIN", "U.K.", "ITALY",
            "DENMARK/NORWAY"},
           7)
          .flags(ShowAllItems)
          .label("Character set", "LblCharacterSet"));
  add(List("menulanguage",
           {"English", "German", "French", "Swedish", "Danish", "Norwegian", "Portuguese",
            "Spanish", "Italian", "Finnish", "Dutch"},
           0)
          .flags(ShowAllItems)
          .label("Menu language", "LblMenuLanguage"));
  add(List("cmbNameDisplay", {"Address name", "Tone name", "Nothing"}, 2)
          .label("Display before messages", "LblNameDisplay"));
  add(Edit("password", "9530", 4).font(FieldFont::Fixed).label("Passcode:", "L_password"));
  // The label gets no name here, so LabelName answers "Lbl_serial".
  add(Edit("serial", "00000000", 8).font(FieldFont::Fixed).label("Serial no."));

  // These boxes carry their own captions, which AccessibleName falls back on, so none needs
  // label() or named().
  area = Area::SettingsChecks;
  add(Check("capcodeNameDisplay", "Use address names in menu", false));
  add(Check("msgInfoMode", "Message info mode", false));
  add(Check("autobacklight", "Auto backlight", false));
  add(Check("delall_w_unread", "Del all includes unread messages", true));
  add(Check("handProgram", "Hand programming", true));
  add(Check("method28a", "Individually assigned urgent calls", true));
  add(Check("unreadRemind", "Remind alert", false));
  add(Check("ota", "Public folder OTA disable", false)
          .hint("Can be control by OTA +++ or --- command"));
  add(Check("qsound", "Quiet sound", false));
  add(Check("outrangespecial", "Out of range special display", false));
  add(Check("lowbatteryspecial", "Special low battery option", false));
  add(Check("chargerBeepRemind", "Beep when charger loses power", true));
  add(Check("lockVibrate", "Lock alert mode to vibrator", false));
  add(Check("rejectBadMsg", "Reject corrupted private messages", false));
  add(Check("mostRecentMsg", "Most recent message mode", false));
  add(Check("showPowerOffMenu", "Show power off menu", true));
  add(Check("useInternalBuzzer", "Use pager buzzer when charging", false));
  add(Check("otaKillCmd", "Reception disabled (OTA-kill)", false).flags(Disabled));

  // --- Tab "Hardware" -----------------------------------------------------
  area = Area::HwPll;
  // The index tells the frequency encoder and decoder which chip to work for, so the order is
  // fixed. Three lists on this tab are labelled "Chip", and the spoken name tells them apart.
  add(List("pll", {"SM5170", "FS8170", "FS8108"}, 0).label("Chip").named("PLL chip"));

  area = Area::HwMisc;
  // The four characters include the "0x" prefix, which leaves two digits for the value.
  add(Edit("overheatVoltage", "0xB6", 4).label("Overheat voltage"));

  area = Area::HwLcdDriver;
  add(List("lcddrv", {"SD1815"}, 0).flags(Disabled).label("Chip").named("LCD driver chip"));
  add(List("lcd_opa", {"3", "4", "5", "6", "7"}, 2).label("OPA"));
  add(List("lcd_fosc",
           {"60.6 Hz", "63.6 Hz", "68.5 Hz", "72.5 Hz", "74.4 Hz", "79.9 Hz", "89.3 Hz", "98.3 Hz"},
           0)
          .label("Fosc"));
  // The reserved entries hold their positions: without them "-0.3%/C" would move from index 7 to
  // 3.
  add(List("lcd_tc",
           {"-0.01%/C", "Reserved", "-0.15%/C", "Reserved", "-0.2%/C", "Reserved", "Reserved",
            "-0.3%/C"},
           0)
          .label("TC value"));
  add(List("lcd_bias", {"00", "01", "10"}, 2).label("Bias ratio"));

  area = Area::HwDecoder;
  add(List("decoder", {"SM8212"}, 0).flags(Disabled).label("Chip").named("Decoder chip"));
  add(Edit("bs1", "30", 2).hint("range 2 - 61").label("BS1"));
  add(Edit("bs3", "31", 2).hint("range 3 - 62").label("BS3"));
  // The items start at 1, so the index is one less than the count: the default, index 1, is "2
  // CNT".
  add(List("error_rate", Numbered(1, 8, "%1 CNT"), 1)
          .hint("Preamble mode rate error detection")
          .label("Error rate"));
  add(List("clko", {"76.8 kHz", "38.4 kHz", "Off"}, 2).label("CLKO"));
  add(List("filter_strength", {"1", "2", "3", "4", "Off"}, 1).label("Filter strength"));
  add(Check("bs2_option", "BS2 mid-adj", false).col(1));
  add(Check("end_of_msg", "end_of_msg", false).col(1));

  // --- Bottom of the window -----------------------------------------------
  area = Area::Log;
  // The log and the progress bar have kinds that no maker function covers, so their descriptors
  // are filled by hand.
  F log;
  log.d.name = "Memo1";
  log.d.kind = FieldKind::Log;
  add(log.named("Message log"));
  F progress;
  progress.d.name = "ProgressBar1";
  progress.d.kind = FieldKind::Progress;
  add(progress.flags(Hidden).named("Transfer progress"));
  add(Button("read_write_stop", "&Stop").flags(Hidden));

  return t;
}

} // namespace

const std::vector<FieldDescriptor>& FieldTable()
{
  // Built on the first call and constant from then on, so references and pointers to its entries
  // stay valid until the program ends.
  static const std::vector<FieldDescriptor> table = BuildTable();
  return table;
}

const FieldDescriptor* FindField(const QString& name)
{
  // The index stores pointers into the table and no copies. Names must be unique, since a second
  // entry of the same name would replace the first in the hash.
  static const QHash<QString, const FieldDescriptor*> byName = [] {
    QHash<QString, const FieldDescriptor*> h;
    for (const FieldDescriptor& f : FieldTable())
      h.insert(f.name, &f);
    return h;
  }();
  // An unknown name gives null, so callers have to check the result.
  return byName.value(name, nullptr);
}

// For example `lcd_opa` gives "Lbl_lcd_opa", while `lcd_on_time` names its label itself,
// "L_lcd_on".
QString LabelName(const FieldDescriptor& field)
{
  return field.labelName.isEmpty() ? QStringLiteral("Lbl_") + field.name : field.labelName;
}

QString AccessibleName(const FieldDescriptor& field)
{
  // The explicit name comes first, then the label, then the field's own text. For an edit field
  // that text is its default content and a list has none, so both need a label or named().
  if (!field.accessible.isEmpty())
    return field.accessible;
  // A label's or a button's caption, without its mnemonic mark and colon.
  QString caption = field.label.isEmpty() ? field.text : field.label;
  // "&Preview and Print" becomes "Preview and Print", and "Passcode:" becomes "Passcode".
  caption.remove(QLatin1Char('&'));
  if (caption.endsWith(QLatin1Char(':')))
    caption.chop(1);
  return caption.trimmed();
}
