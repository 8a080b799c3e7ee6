/*
 * Builds the one list of field descriptors behind the settings window and answers questions about
 * it. BuildTable() goes through the window area by area, making descriptors with a few starter
 * functions, refining them by chained calls and appending them in order. FieldTable() runs it once
 * on first use and keeps the result for the life of the program, so FindField() can index the
 * descriptors by pointer. The remaining functions derive a field's label control name and its
 * accessible name from what the descriptor holds, falling back to other members where one is
 * empty.
 */
#include "settings/field_table.h"

#include "base/shown_text.h"
#include "settings/field_names.h"

#include <QHash>

namespace {

// Small builder so each control reads as one line of the table.
struct F {
  // The descriptor under construction. Chained calls return a reference to the same builder, so a
  // whole chain edits this one object, and a temporary lives until the statement that made it
  // ends.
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
  // Flags add up where the other setters overwrite: a second call keeps the bits of the first, and
  // no call here can clear one.
  F& flags(unsigned f)
  {
    d.flags |= f;
    return *this;
  }
  // Full position for the grid areas, where row 0 holds the captions. The span is reset to 1
  // unless given, so a later at() or col() also undoes an earlier span.
  F& at(int row, int col, int span = 1)
  {
    d.row = row;
    d.col = col;
    d.span = span;
    return *this;
  }
  // Changes the column but leaves the row as it was, for fields outside the grids that are not
  // given a row number.
  F& col(int c, int span = 1)
  {
    d.col = c;
    d.span = span;
    return *this;
  }
  // The text of a separate label for the field. With no name given, labelName stays empty and
  // LabelName() makes one from the field's own name.
  F& label(const QString& text, const QString& name = {})
  {
    d.label = text;
    d.labelName = name;
    return *this;
  }
  // Overrides the name that AccessibleName() would otherwise take from the label or the text.
  // Needed where those are blank, too short to stand alone, or shared by several fields.
  F& named(const QString& accessible)
  {
    d.accessible = accessible;
    return *this;
  }
  // A second caption that goes with the field, such as a unit. Unlike label(), it has no default
  // for its control name, so the caller must give one.
  F& suffix(const QString& text, const QString& name)
  {
    d.suffix = text;
    d.suffixName = name;
    return *this;
  }
};

// The maximum length counts characters and says nothing about the value. Number ranges appear in
// this table only as hint text.
F Edit(const QString& name, const QString& text, int maxLength)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Text;
  f.d.text = text;
  f.d.maxLength = maxLength;
  return f;
}

// The index is the zero-based position of the item chosen at the start. Inserting or reordering
// items therefore changes the default unless the index is changed with them.
F List(const QString& name, const QStringList& items, int index)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::List;
  f.d.items = items;
  f.d.index = index;
  return f;
}

// Starts in column 0, as the caption belongs to the box itself and no label is set. A later at()
// or col() replaces that column.
F Check(const QString& name, const QString& caption, bool checked)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Check;
  f.d.text = caption;
  f.d.checked = checked;
  f.d.col = 0;
  return f;
}

// The caption goes into the text member, not the label, and that is where AccessibleName() finds
// it when no other name is set.
F Caption(const QString& name, const QString& caption)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Label;
  f.d.text = caption;
  return f;
}

// An ampersand in the caption marks the mnemonic key. It stays in the descriptor and is taken out
// only when the accessible name is made.
F Button(const QString& name, const QString& caption)
{
  F f;
  f.d.name = name;
  f.d.kind = FieldKind::Button;
  f.d.text = caption;
  return f;
}

// Both ends are included: Numbered(0, 8, "%1") gives nine items, "0" to "8". The item's index
// equals its number only when first is 0; with first 1 it is one less. The list is empty if last
// is below first.
QStringList Numbered(int first, int last, const QString& pattern)
{
  QStringList items;
  for (int i = first; i <= last; ++i)
    items << pattern.arg(i);
  return items;
}

// Indexed by tone number 0 to 3. These strings are set up at program start, so the table must not
// be asked for from another file's static initializer, which might run before them.
const QString kTones = QStringLiteral("ABCD");
const QString kColumns = QStringLiteral("ABCD"); // the four folder columns

// The order of the add() calls is the order of the table. A new field needs a name of its own,
// because FindField() looks fields up by name alone.
std::vector<FieldDescriptor> BuildTable()
{
  std::vector<FieldDescriptor> t;
  // Captured by reference in add(), so an assignment to it affects the calls that follow until the
  // next one. A field placed after the wrong assignment silently lands in another area.
  Area area = Area::Top;
  // Each control goes into the area of the section it is listed in.
  auto add = [&](F f) {
    // The builder is passed by value, so moving the descriptor out empties only this copy. A named
    // builder such as log below stays usable by its caller.
    f.d.area = area;
    t.push_back(std::move(f.d));
  };

  // --- Top panel ----------------------------------------------------------
  area = Area::Top;
  // The colon is for display only: the accessible name of this field comes out as "Pager number".
  add(Edit("TxtPagerNumber", "00000000", 8)
          .flags(RunState)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Pager number:"), "LblPagerNumber"));
  add(Caption("LblInfoRWPager", QT_TRANSLATE_NOOP("pagerprog", "Pager"))
          .font(FieldFont::Notice)
          .flags(Hidden | SameRow)
          .col(2));
  add(Button("Preview", QT_TRANSLATE_NOOP("pagerprog", "&Preview and Print"))
          .flags(SameRow)
          .col(3));

  // --- Tab "Addresses" ----------------------------------------------------
  area = Area::AddressGrid;
  // Three parallel lists, matched by index: caption, control name and hint. A new column needs an
  // entry in each, and since these captions fill grid columns 1 to 5, the tone columns that start
  // at 6 would have to move too.
  const QStringList headers = {
      QT_TRANSLATE_NOOP("pagerprog", "PN"), QT_TRANSLATE_NOOP("pagerprog", "Fm"),
      QT_TRANSLATE_NOOP("pagerprog", "Auto inc"), QT_TRANSLATE_NOOP("pagerprog", "Permission"),
      QT_TRANSLATE_NOOP("pagerprog", "Msg type")};
  const QStringList headerNames = {"lblPN", "lblFm", "lblAutoInc", "lblPermission", "lblMsgType"};
  // The short captions explained where they stand.
  const QStringList headerHints = {
      QT_TRANSLATE_NOOP("pagerprog", "Pager number: the receive address (capcode), 0 to 2097151"),
      QT_TRANSLATE_NOOP("pagerprog",
                        "Frame: the address's transmission frame (the address modulo 8)"),
      QT_TRANSLATE_NOOP(
          "pagerprog",
          "Auto increment: added to the address after each write, for a series of pagers"),
      QT_TRANSLATE_NOOP("pagerprog", "Permission flag of the address, stored in the pager"),
      QT_TRANSLATE_NOOP("pagerprog",
                        "Message type: private, or public (messages go to the public folders)")};
  // Caption i stands over grid column 1 + i. Column 0 has no caption, as the check boxes there
  // carry their own row number.
  for (int i = 0; i < headers.size(); ++i)
    add(Caption(headerNames[i], headers[i]).hint(headerHints[i]).at(0, 1 + i));
  // A tone takes two grid columns, the format at 6 + 2x and the urgent call box at 7 + 2x. Tone A
  // gets 6 and 7, tone D gets 12 and 13. The rows below use the same sums, so both places must
  // change together.
  for (int x = 0; x < 4; ++x) {
    add(Caption(QStringLiteral("lblTone%1").arg(kTones[x]),
                Template(QT_TRANSLATE_NOOP("pagerprog", "%1 Tone")).arg(kTones[x]))
            .hint(
                Template(
                    QT_TRANSLATE_NOOP(
                        "pagerprog",
                        "Format of the messages on tone %1: numeric, alpha, disabled or tone only"))
                    .arg(kTones[x]))
            .at(0, 6 + 2 * x));
    // The visible caption is the same on the four tones, so only the control name and the hint
    // tell which tone it belongs to.
    add(Caption(QStringLiteral("LblUrgentCall%1").arg(kTones[x]),
                QT_TRANSLATE_NOOP("pagerprog", "UC"))
            .hint(Template(QT_TRANSLATE_NOOP("pagerprog",
                                             "Urgent call: calls on tone %1 alert as urgent calls"))
                      .arg(kTones[x]))
            .at(0, 7 + 2 * x));
  }
  // Shared by the 32 format lists, eight addresses by four tones. Their starting index 1 means
  // "Alpha", so a change of order here changes that default in the whole grid.
  const QStringList formats = {
      QT_TRANSLATE_NOOP("pagerprog", "Numeric"), QT_TRANSLATE_NOOP("pagerprog", "Alpha"),
      QT_TRANSLATE_NOOP("pagerprog", "Disable"), QT_TRANSLATE_NOOP("pagerprog", "Tone")};
  // Here n is both the address number and the grid row, which works because row 0 is taken by the
  // captions. The names come from the helpers in names, so that code looking a field up by row and
  // tone builds the same string.
  for (int n = 1; n <= 8; ++n) {
    const QString N = QString::number(n);
    // The caption "[1]" says little when read aloud, hence the full name. The same holds for the
    // other cells of the row: they have no label of their own, only a caption at the top of the
    // column.
    add(Check(names::AddrEn(n), "[" + N + "]", true)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, in use")).arg(N))
            .at(n, 0));
    // The defaults lie 8 apart: row 1 gets 2004000 and row 8 gets 2004056. As 2004000 is a
    // multiple of 8, each leaves 0 modulo 8, which agrees with the frame "0" set in the next
    // field. Seven characters are enough for the largest address, 2097151.
    add(Edit(names::Address(n), QString::number(2004000 + 8 * (n - 1)), 7)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, capcode")).arg(N))
            .at(n, 1));
    // The frame follows from the address (modulo 8, so a single digit 0 to 7), which is why the
    // field is shown but cannot be typed in.
    add(Edit(names::Frame(n), "0", 1)
            .flags(ReadOnly | Disabled | RunState)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, frame")).arg(N))
            .at(n, 2));
    // The list starts at 0, so the index chosen is the increment itself.
    add(List(names::AutoInc(n), Numbered(0, 8, "%1"), 0)
            .flags(RunState)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, auto increment")).arg(N))
            .at(n, 3));
    // The caption is a blank, which would trim to an empty accessible name. The name given here is
    // what identifies the box.
    add(Check(names::Permission(n), " ", false)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, permission")).arg(N))
            .at(n, 4));
    const QString folders = n == 2 ? "1-4" : n == 3 ? "5-8" : "9-12";
    add(List(names::MsgType(n),
             {QT_TRANSLATE_NOOP("pagerprog", "Private"), QT_TRANSLATE_NOOP("pagerprog", "Public")},
             0)
            .hint(n == 1
                      ? QString()
                      : Template(QT_TRANSLATE_NOOP("pagerprog",
                                                   "Select Private will disable message folder %1"))
                            .arg(folders))
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, message type")).arg(N))
            .at(n, 5));
    for (int x = 0; x < 4; ++x) {
      // Address 3, tone C (n = 3, x = 2) gives the name "addr3formatC" in row 3, column 10, right
      // under the caption of that tone.
      add(List(names::Format(n, x), formats, 1)
              .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, %2 tone format"))
                         .arg(N, kTones[x]))
              .at(n, 6 + 2 * x));
      // With an empty caption and no label, this box would have no accessible name at all but for
      // the one set here.
      add(Check(names::UrgentCall(n, x), QString(), false)
              .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, %2 tone urgent call"))
                         .arg(N, kTones[x]))
              .at(n, 7 + 2 * x));
    }
  }

  // A grid of its own, so rows and columns start again: the address name is in column 1 and the
  // tone names are in columns 2 to 5.
  area = Area::AddressNames;
  add(Caption("LblNameHeader", QT_TRANSLATE_NOOP("pagerprog", "Address name")).at(0, 1));
  for (int x = 0; x < 4; ++x)
    add(Caption(QStringLiteral("LblToneName%1").arg(kTones[x]),
                Template(QT_TRANSLATE_NOOP("pagerprog", "%1 tone name")).arg(kTones[x]))
            .at(0, 2 + x));
  for (int n = 1; n <= 8; ++n) {
    const QString N = QString::number(n);
    // The label shows only the row number in brackets, so the accessible name is spelled out. The
    // label's control name is built from the row as well, which keeps the eight labels apart.
    add(Edit(names::CapcodeName(n), QString(), 16)
            .label("[" + N + "]", "LblNameRow" + N)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, name")).arg(N))
            .at(n, 1));
    for (int x = 0; x < 4; ++x)
      add(Edit(names::ToneName(n, x), QString(), 16)
              .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Address %1, %2 tone name"))
                         .arg(N, kTones[x]))
              .at(n, 2 + x));
  }

  // --- Tab "Folders" ------------------------------------------------------
  area = Area::Folders;
  // The folders stand in four groups of three grid columns: check box at 3c, title at 3c + 1,
  // length at 3c + 2. The check box column gets no caption. For the last group, c = 3, the
  // captions are in columns 10 and 11.
  for (int c = 0; c < 4; ++c) {
    add(Caption(QStringLiteral("lblTitle%1").arg(kColumns[c]),
                QT_TRANSLATE_NOOP("pagerprog", "Title"))
            .hint(
                QT_TRANSLATE_NOOP("pagerprog", "Title of the public folder, as the pager shows it"))
            .at(0, 3 * c + 1));
    add(Caption(QStringLiteral("lblLength%1").arg(kColumns[c]),
                QT_TRANSLATE_NOOP("pagerprog", "Length"))
            .hint(QT_TRANSLATE_NOOP("pagerprog",
                                    "Message slots of the folder; the folders in use share 99"))
            .at(0, 3 * c + 2));
  }
  for (int k = 0; k < 16; ++k) {
    // Folders 1..8 fill the two left columns, 9..16 the two right ones, row by row.
    const int row = 1 + (k % 8) / 2;
    // The first grid column of the folder's group. k / 8 picks the left or right half and k % 2
    // the group within it. Folder 6 (k = 5) goes to row 3, column 3; folder 11 (k = 10) goes to
    // row 2, column 6; folder 16 (k = 15) goes to row 4, column 9.
    const int base = 3 * ((k / 8) * 2 + k % 2);
    // People see folders numbered from 1, while the control names use k as a hexadecimal digit:
    // folder 11 is k = 10 and its title field is "pubboxA".
    const QString K = QString::number(k + 1);
    add(Check(names::FolderActive(k), QStringLiteral("[%1]").arg(k + 1), false)
            .flags(Disabled)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Folder %1, in use")).arg(K))
            .at(row, base));
    // The default title carries k padded to two digits, "FOLDER 00" to "FOLDER 15", and so fills
    // the 9 characters allowed exactly.
    add(Edit(names::FolderTitle(k), QStringLiteral("FOLDER %1").arg(k, 2, 10, QChar('0')), 9)
            .font(FieldFont::Fixed)
            .flags(Disabled)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Folder %1, title")).arg(K))
            .at(row, base + 1));
    // One slot per folder by default, 16 in all, which stays within the 99 that the folders share.
    add(Edit(names::FolderLength(k), "1", 2)
            .flags(Disabled)
            .named(Template(QT_TRANSLATE_NOOP("pagerprog", "Folder %1, length")).arg(K))
            .at(row, base + 2));
  }

  // --- Tab "Settings" -----------------------------------------------------
  area = Area::HelloMessage;
  // The default is exactly 14 characters with its outer spaces, so trimming it would change the
  // message. The field has no label; without a name of its own, its accessible name would be the
  // default message.
  add(Edit("hellomsg1", " KALMO PAGING ", 14)
          .font(FieldFont::LargeBoldFixed)
          .named(QT_TRANSLATE_NOOP("pagerprog", "Hello message"))
          .col(0));

  // These seven names are repeated in names::kTonePatterns, where their order is the image order.
  // A rename has to be made in both places; the order here only concerns the window.
  area = Area::TonePatterns;
  add(Edit("tonepatternA", "FFFC", 4)
          .flags(UpperCase)
          .label(QT_TRANSLATE_NOOP("pagerprog", "A"), "Label1")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern A")));
  // The second field of a pair: SameRow together with column 3 sets it beside the one before it,
  // so these two calls must stay next to each other.
  add(Edit("tonepatternB", "CFFC", 4)
          .flags(UpperCase | SameRow)
          .label(QT_TRANSLATE_NOOP("pagerprog", "B"), "Label2")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern B"))
          .col(3));
  add(Edit("tonepatternC", "CCC0", 4)
          .flags(UpperCase)
          .label(QT_TRANSLATE_NOOP("pagerprog", "C"), "Label3")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern C")));
  add(Edit("tonepatternD", "264C", 4)
          .flags(UpperCase | SameRow)
          .label(QT_TRANSLATE_NOOP("pagerprog", "D"), "Label4")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern D"))
          .col(3));
  add(Edit("tonepatternPon", "A000", 4)
          .flags(UpperCase)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Power on"), "LblPowerOn")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern power on")));
  add(Edit("tonepatternLcell", "8000", 4)
          .flags(UpperCase)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Low cell"), "LblLowCell")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern low cell")));
  add(Edit("tonepatternUcall", "D1B1", 4)
          .flags(UpperCase)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Urgent call"), "LblUrgentCall")
          .named(QT_TRANSLATE_NOOP("pagerprog", "Tone pattern urgent call")));

  // With "Disabled" in front, the index equals the number of seconds: 0 is off, 3 is "3s", 8 is
  // "8s".
  const QStringList seconds =
      QStringList{QT_TRANSLATE_NOOP("pagerprog", "Disabled")} + Numbered(1, 8, "%1s");
  // The times double from item to item, so index i stands for 4 * 2^i seconds: index 2 is 16 and
  // index 4 is 64.
  const QStringList displayTimes = {
      QT_TRANSLATE_NOOP("pagerprog", "4 sec"), QT_TRANSLATE_NOOP("pagerprog", "8 sec"),
      QT_TRANSLATE_NOOP("pagerprog", "16 sec"), QT_TRANSLATE_NOOP("pagerprog", "32 sec"),
      QT_TRANSLATE_NOOP("pagerprog", "64 sec")};

  area = Area::SettingsLeft;
  // The range and the special meaning of 0 are told to the user in the hint; the descriptor itself
  // limits only the number of characters, to three.
  add(Edit("lcdholdtime", "20", 3)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "1-255 sec, 0=always on"))
          .label(QT_TRANSLATE_NOOP("pagerprog", "LCD hold time"), "LblLCDHoldTime"));
  add(List("lcd_on_time", seconds, 0)
          .flags(Disabled)
          .label(QT_TRANSLATE_NOOP("pagerprog", "LCD ON"), "L_lcd_on"));
  add(List("lcd_off_time", seconds, 0)
          .flags(Disabled)
          .label(QT_TRANSLATE_NOOP("pagerprog", "LCD OFF"), "L_lcd_off"));
  add(Check("contrastUnlock", QT_TRANSLATE_NOOP("pagerprog", "LCD contrast"), false));
  // It has no label because the check box before it, in the same row, serves as its caption. The
  // accessible name must therefore be given.
  add(Edit("contrast", "10", 2)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "range 01-63"))
          .flags(SameRow)
          .named(QT_TRANSLATE_NOOP("pagerprog", "LCD contrast value")));
  add(List("dateformat",
           {QT_TRANSLATE_NOOP("pagerprog", "DD/MM/YY"), QT_TRANSLATE_NOOP("pagerprog", "MM/DD/YY"),
            QT_TRANSLATE_NOOP("pagerprog", "YY/MM/DD")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Date format"), "LblDateFormat"));
  add(List("autospace",
           {QT_TRANSLATE_NOOP("pagerprog", "Disabled"), QT_TRANSLATE_NOOP("pagerprog", "Enabled")},
           1)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Auto spacing"), "LblAutoSpacing"));
  add(List("msgdisptime", displayTimes, 2)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Msg display time"), "LblMsgDisplayTime"));
  // Extends the display times, so indexes 0 to 4 mean the same in both lists. The added items
  // break the doubling: 5 is 120 seconds, not 128, and 6 has no end. An item added to displayTimes
  // would shift these two.
  add(List("alerttime",
           displayTimes + QStringList{QT_TRANSLATE_NOOP("pagerprog", "120 sec"),
                                      QT_TRANSLATE_NOOP("pagerprog", "Endless")},
           1)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Alert time"), "LblAlertTime"));

  area = Area::SettingsMiddle;
  add(List("lowcell",
           {QT_TRANSLATE_NOOP("pagerprog", "0 sec"), QT_TRANSLATE_NOOP("pagerprog", "16 sec")}, 1)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Low cell delay"), "LblLowCellDelay"));
  add(Edit("rangetime", "240", 3)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "0: always on"))
          .label(QT_TRANSLATE_NOOP("pagerprog", "Out of range delay"), "L_rangetime")
          .suffix(QT_TRANSLATE_NOOP("pagerprog", "sec"), "L_rangetimeSec"));
  add(List("pubcallno",
           {QT_TRANSLATE_NOOP("pagerprog", "Visible"), QT_TRANSLATE_NOOP("pagerprog", "Invisible")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Public call no."), "LblPublicCallNo"));
  add(List("baudrate",
           {QT_TRANSLATE_NOOP("pagerprog", "512 bps"), QT_TRANSLATE_NOOP("pagerprog", "1200 bps"),
            QT_TRANSLATE_NOOP("pagerprog", "2400 bps")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Baud rate"), "LblBaudRate"));
  add(List("polarity",
           {QT_TRANSLATE_NOOP("pagerprog", "Normal"), QT_TRANSLATE_NOOP("pagerprog", "Inverse")}, 0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Polarity"), "LblPolarity"));
  // Nine characters hold three digits, the point and five decimals. The suffix ends in "@" because
  // it leads on to the channel spacing list, which follows in the same row.
  add(Edit("channelfreq", "457.00000", 9)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Channel freq"), "LblChannelFreq")
          .suffix(QT_TRANSLATE_NOOP("pagerprog", "MHz@"), "LblMHz"));
  add(List("channelspace",
           {QT_TRANSLATE_NOOP("pagerprog", "25 kHz"), QT_TRANSLATE_NOOP("pagerprog", "20 kHz"),
            QT_TRANSLATE_NOOP("pagerprog", "12.5 kHz"), QT_TRANSLATE_NOOP("pagerprog", "10 kHz"),
            QT_TRANSLATE_NOOP("pagerprog", "6.25 kHz"), QT_TRANSLATE_NOOP("pagerprog", "5 kHz")},
           0)
          .flags(SameRow)
          .named(QT_TRANSLATE_NOOP("pagerprog", "Channel spacing"))
          .col(2));
  // The two spaces at the end of the default bring it to the full 40 characters. It spans two
  // columns to give the long text room.
  add(Edit("otaKillMsg", "PAGER DISABLED! CALL SERVICE PROVIDER!  ", 40)
          .label(QT_TRANSLATE_NOOP("pagerprog", "OTA kill message"), "LblOtaKillMsg")
          .col(1, 2));
  add(List("backlight",
           {QT_TRANSLATE_NOOP("pagerprog", "9:1"), QT_TRANSLATE_NOOP("pagerprog", "7:3"),
            QT_TRANSLATE_NOOP("pagerprog", "5:5"), QT_TRANSLATE_NOOP("pagerprog", "3:7")},
           1)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Backlight intensity"), "L_backlight"));
  add(Check("privateFunControl", QT_TRANSLATE_NOOP("pagerprog", "Del menu"), true));
  add(List("delMenu",
           {QT_TRANSLATE_NOOP("pagerprog", "Protect, del, del all"),
            QT_TRANSLATE_NOOP("pagerprog", "Del all, del, protect")},
           1)
          .flags(SameRow)
          .named(QT_TRANSLATE_NOOP("pagerprog", "Del menu order"))
          .col(1, 2));
  add(List("urgcallmode",
           {QT_TRANSLATE_NOOP("pagerprog", "Normal"), QT_TRANSLATE_NOOP("pagerprog", "Continuous")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Urgent call mode"), "LblUrgentCallMode"));
  // The items follow the letters of kTones, so index 0 to 3 is also the tone number used in the
  // address grid.
  add(List("urgcalltype",
           {QT_TRANSLATE_NOOP("pagerprog", "A tone"), QT_TRANSLATE_NOOP("pagerprog", "B tone"),
            QT_TRANSLATE_NOOP("pagerprog", "C tone"), QT_TRANSLATE_NOOP("pagerprog", "D tone")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Urgent call type"), "LblUrgentCallType"));

  area = Area::SettingsRight;
  add(List("pubfoldermode",
           {QT_TRANSLATE_NOOP("pagerprog", "Continuous"),
            QT_TRANSLATE_NOOP("pagerprog", "Discontinuous")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Public folder mode"), "LblPublicFolderMode"));
  add(List("repeatcallcheck",
           {QT_TRANSLATE_NOOP("pagerprog", "CT independent"),
            QT_TRANSLATE_NOOP("pagerprog", "CT dependent"),
            QT_TRANSLATE_NOOP("pagerprog", "Disable")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Repeat call check"), "LblRepeatCallCheck"));
  add(List("repeatcallreject",
           {QT_TRANSLATE_NOOP("pagerprog", "Disabled"), QT_TRANSLATE_NOOP("pagerprog", "1-2 min"),
            QT_TRANSLATE_NOOP("pagerprog", "2-3 min"), QT_TRANSLATE_NOOP("pagerprog", "5-6 min"),
            QT_TRANSLATE_NOOP("pagerprog", "10-11 min")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Repeat call rejection"),
                 "LblRepeatCallRejection"));
  add(List("numset",
           {QT_TRANSLATE_NOOP("pagerprog", "0-9,'NL'U'SP'-]["),
            QT_TRANSLATE_NOOP("pagerprog", "0-9,ABCDE'SP'")},
           0)
          .font(FieldFont::Fixed)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Numeric char. set"), "LblNumericCharSet"));
  // Starts at index 7, "U.K.". ShowAllItems is set on this list and the next, the two longest here
  // with 10 and 11 items; a Qt drop-down shows ten at a time unless told otherwise.
  add(List("language",
           {QT_TRANSLATE_NOOP("pagerprog", "U.S."), QT_TRANSLATE_NOOP("pagerprog", "GERMAN"),
            QT_TRANSLATE_NOOP("pagerprog", "SWISS"), QT_TRANSLATE_NOOP("pagerprog", "FRENCH"),
            QT_TRANSLATE_NOOP("pagerprog", "SWEDEN"), QT_TRANSLATE_NOOP("pagerprog", "PORTUGAL"),
            QT_TRANSLATE_NOOP("pagerprog", "SPAIN"), QT_TRANSLATE_NOOP("pagerprog", "U.K."),
            QT_TRANSLATE_NOOP("pagerprog", "ITALY"),
            QT_TRANSLATE_NOOP("pagerprog", "DENMARK/NORWAY")},
           7)
          .flags(ShowAllItems)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Character set"), "LblCharacterSet"));
  add(List("menulanguage",
           {QT_TRANSLATE_NOOP("pagerprog", "English"), QT_TRANSLATE_NOOP("pagerprog", "German"),
            QT_TRANSLATE_NOOP("pagerprog", "French"), QT_TRANSLATE_NOOP("pagerprog", "Swedish"),
            QT_TRANSLATE_NOOP("pagerprog", "Danish"), QT_TRANSLATE_NOOP("pagerprog", "Norwegian"),
            QT_TRANSLATE_NOOP("pagerprog", "Portuguese"), QT_TRANSLATE_NOOP("pagerprog", "Spanish"),
            QT_TRANSLATE_NOOP("pagerprog", "Italian"), QT_TRANSLATE_NOOP("pagerprog", "Finnish"),
            QT_TRANSLATE_NOOP("pagerprog", "Dutch")},
           0)
          .flags(ShowAllItems)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Menu language"), "LblMenuLanguage"));
  add(List("cmbNameDisplay",
           {QT_TRANSLATE_NOOP("pagerprog", "Address name"),
            QT_TRANSLATE_NOOP("pagerprog", "Tone name"), QT_TRANSLATE_NOOP("pagerprog", "Nothing")},
           2)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Display before messages"), "LblNameDisplay"));
  add(Edit("password", "9530", 4)
          .font(FieldFont::Fixed)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Passcode:"), "L_password"));
  // No label name is given, so LabelName() answers "Lbl_serial".
  add(Edit("serial", "00000000", 8)
          .font(FieldFont::Fixed)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Serial no.")));

  area = Area::SettingsChecks;
  // The boxes of this area have neither a label nor a name of their own: the caption is also the
  // accessible name, so it has to make sense when heard alone.
  add(Check("capcodeNameDisplay", QT_TRANSLATE_NOOP("pagerprog", "Use address names in menu"),
            false));
  add(Check("msgInfoMode", QT_TRANSLATE_NOOP("pagerprog", "Message info mode"), false));
  add(Check("autobacklight", QT_TRANSLATE_NOOP("pagerprog", "Auto backlight"), false));
  add(Check("delall_w_unread", QT_TRANSLATE_NOOP("pagerprog", "Del all includes unread messages"),
            true));
  add(Check("handProgram", QT_TRANSLATE_NOOP("pagerprog", "Hand programming"), true));
  add(Check("method28a", QT_TRANSLATE_NOOP("pagerprog", "Individually assigned urgent calls"),
            true));
  add(Check("unreadRemind", QT_TRANSLATE_NOOP("pagerprog", "Remind alert"), false));
  add(Check("ota", QT_TRANSLATE_NOOP("pagerprog", "Public folder OTA disable"), false)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "Can be control by OTA +++ or --- command")));
  add(Check("qsound", QT_TRANSLATE_NOOP("pagerprog", "Quiet sound"), false));
  add(Check("outrangespecial", QT_TRANSLATE_NOOP("pagerprog", "Out of range special display"),
            false));
  add(Check("lowbatteryspecial", QT_TRANSLATE_NOOP("pagerprog", "Special low battery option"),
            false));
  add(Check("chargerBeepRemind", QT_TRANSLATE_NOOP("pagerprog", "Beep when charger loses power"),
            true));
  add(Check("lockVibrate", QT_TRANSLATE_NOOP("pagerprog", "Lock alert mode to vibrator"), false));
  add(Check("rejectBadMsg", QT_TRANSLATE_NOOP("pagerprog", "Reject corrupted private messages"),
            false));
  add(Check("mostRecentMsg", QT_TRANSLATE_NOOP("pagerprog", "Most recent message mode"), false));
  add(Check("showPowerOffMenu", QT_TRANSLATE_NOOP("pagerprog", "Show power off menu"), true));
  add(Check("useInternalBuzzer", QT_TRANSLATE_NOOP("pagerprog", "Use pager buzzer when charging"),
            false));
  add(Check("otaKillCmd", QT_TRANSLATE_NOOP("pagerprog", "Reception disabled (OTA-kill)"), false)
          .flags(Disabled));

  // --- Tab "Hardware" -----------------------------------------------------
  area = Area::HwPll;
  // "Chip" labels three fields on this tab. The name given tells them apart for screen readers,
  // and the label controls still differ because their names are made from the field names, such as
  // "Lbl_pll".
  add(List("pll",
           {QT_TRANSLATE_NOOP("pagerprog", "SM5170"), QT_TRANSLATE_NOOP("pagerprog", "FS8170"),
            QT_TRANSLATE_NOOP("pagerprog", "FS8108")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Chip"))
          .named(QT_TRANSLATE_NOOP("pagerprog", "PLL chip")));

  area = Area::HwMisc;
  // The four characters include the "0x", which leaves two hexadecimal digits for the value.
  add(Edit("overheatVoltage", "0xB6", 4).label(QT_TRANSLATE_NOOP("pagerprog", "Overheat voltage")));

  area = Area::HwLcdDriver;
  add(List("lcddrv", {QT_TRANSLATE_NOOP("pagerprog", "SD1815")}, 0)
          .flags(Disabled)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Chip"))
          .named(QT_TRANSLATE_NOOP("pagerprog", "LCD driver chip")));
  // The items start at 3, so the index is not the value: index 2, the default, is "5".
  add(List("lcd_opa",
           {QT_TRANSLATE_NOOP("pagerprog", "3"), QT_TRANSLATE_NOOP("pagerprog", "4"),
            QT_TRANSLATE_NOOP("pagerprog", "5"), QT_TRANSLATE_NOOP("pagerprog", "6"),
            QT_TRANSLATE_NOOP("pagerprog", "7")},
           2)
          .label(QT_TRANSLATE_NOOP("pagerprog", "OPA")));
  add(List("lcd_fosc",
           {QT_TRANSLATE_NOOP("pagerprog", "60.6 Hz"), QT_TRANSLATE_NOOP("pagerprog", "63.6 Hz"),
            QT_TRANSLATE_NOOP("pagerprog", "68.5 Hz"), QT_TRANSLATE_NOOP("pagerprog", "72.5 Hz"),
            QT_TRANSLATE_NOOP("pagerprog", "74.4 Hz"), QT_TRANSLATE_NOOP("pagerprog", "79.9 Hz"),
            QT_TRANSLATE_NOOP("pagerprog", "89.3 Hz"), QT_TRANSLATE_NOOP("pagerprog", "98.3 Hz")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Fosc")));
  // The "Reserved" items hold their places so that the others keep their index: "-0.2%/C" is 4 and
  // "-0.3%/C" is 7. As that text occurs four times, an item here can be told only by its index,
  // not by its text.
  add(List("lcd_tc",
           {QT_TRANSLATE_NOOP("pagerprog", "-0.01%/C"), QT_TRANSLATE_NOOP("pagerprog", "Reserved"),
            QT_TRANSLATE_NOOP("pagerprog", "-0.15%/C"), QT_TRANSLATE_NOOP("pagerprog", "Reserved"),
            QT_TRANSLATE_NOOP("pagerprog", "-0.2%/C"), QT_TRANSLATE_NOOP("pagerprog", "Reserved"),
            QT_TRANSLATE_NOOP("pagerprog", "Reserved"), QT_TRANSLATE_NOOP("pagerprog", "-0.3%/C")},
           0)
          .label(QT_TRANSLATE_NOOP("pagerprog", "TC value")));
  // The items are their own index written in binary, so the default index 2 is "10".
  add(List("lcd_bias",
           {QT_TRANSLATE_NOOP("pagerprog", "00"), QT_TRANSLATE_NOOP("pagerprog", "01"),
            QT_TRANSLATE_NOOP("pagerprog", "10")},
           2)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Bias ratio")));

  area = Area::HwDecoder;
  add(List("decoder", {QT_TRANSLATE_NOOP("pagerprog", "SM8212")}, 0)
          .flags(Disabled)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Chip"))
          .named(QT_TRANSLATE_NOOP("pagerprog", "Decoder chip")));
  add(Edit("bs1", "30", 2)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "range 2 - 61"))
          .label(QT_TRANSLATE_NOOP("pagerprog", "BS1")));
  add(Edit("bs3", "31", 2)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "range 3 - 62"))
          .label(QT_TRANSLATE_NOOP("pagerprog", "BS3")));
  // The count starts at 1, so it is one more than the index: the default index 1 is "2 CNT".
  add(List("error_rate", Numbered(1, 8, "%1 CNT"), 1)
          .hint(QT_TRANSLATE_NOOP("pagerprog", "Preamble mode rate error detection"))
          .label(QT_TRANSLATE_NOOP("pagerprog", "Error rate")));
  add(List("clko",
           {QT_TRANSLATE_NOOP("pagerprog", "76.8 kHz"), QT_TRANSLATE_NOOP("pagerprog", "38.4 kHz"),
            QT_TRANSLATE_NOOP("pagerprog", "Off")},
           2)
          .label(QT_TRANSLATE_NOOP("pagerprog", "CLKO")));
  // The index is the strength less one, and "Off" comes last at index 4 rather than at 0. The
  // default index 1 is strength 2.
  add(List("filter_strength",
           {QT_TRANSLATE_NOOP("pagerprog", "1"), QT_TRANSLATE_NOOP("pagerprog", "2"),
            QT_TRANSLATE_NOOP("pagerprog", "3"), QT_TRANSLATE_NOOP("pagerprog", "4"),
            QT_TRANSLATE_NOOP("pagerprog", "Off")},
           1)
          .label(QT_TRANSLATE_NOOP("pagerprog", "Filter strength")));
  // Column 1 replaces the column 0 that Check() sets, for this box and the next.
  add(Check("bs2_option", QT_TRANSLATE_NOOP("pagerprog", "BS2 mid-adj"), false).col(1));
  add(Check("end_of_msg", QT_TRANSLATE_NOOP("pagerprog", "end_of_msg"), false).col(1));

  // --- Bottom of the window -----------------------------------------------
  area = Area::Log;
  // The log and the progress bar have no starter function, as their kinds occur once each; name
  // and kind are set by hand. Both have no text or label, so named() is their only source of an
  // accessible name.
  F log;
  log.d.name = "Memo1";
  log.d.kind = FieldKind::Log;
  add(log.named(QT_TRANSLATE_NOOP("pagerprog", "Message log")));
  F progress;
  progress.d.name = "ProgressBar1";
  progress.d.kind = FieldKind::Progress;
  add(progress.flags(Hidden).named(QT_TRANSLATE_NOOP("pagerprog", "Transfer progress")));
  // Hidden at the start, like the progress bar. Its accessible name comes out as "Stop", without
  // the mnemonic mark.
  add(Button("read_write_stop", QT_TRANSLATE_NOOP("pagerprog", "&Stop")).flags(Hidden));

  return t;
}

} // namespace

// Built on the first call, which C++ makes safe even when threads race for it, and never changed
// afterwards. References and pointers to its elements therefore stay valid until the program's
// statics are destroyed.
const std::vector<FieldDescriptor>& FieldTable()
{
  static const std::vector<FieldDescriptor> table = BuildTable();
  return table;
}

// Returns null for a name that is not in the table, so callers must test the result. The match is
// exact, including upper and lower case.
const FieldDescriptor* FindField(const QString& name)
{
  static const QHash<QString, const FieldDescriptor*> byName = [] {
    // Keeps pointers into the static table rather than copies, which relies on that vector never
    // growing after it is built. Should two fields share a name, the later one would replace the
    // earlier here, though both would stay in the table.
    QHash<QString, const FieldDescriptor*> h;
    for (const FieldDescriptor& f : FieldTable())
      h.insert(f.name, &f);
    return h;
  }();
  return byName.value(name, nullptr);
}

// Gives a name even for a field without any label text, so the result does not prove that a label
// exists.
QString LabelName(const FieldDescriptor& field)
{
  return field.labelName.isEmpty() ? QStringLiteral("Lbl_") + field.name : field.labelName;
}

namespace {

// A label's or a button's caption, without its mnemonic mark and colon.
QString Unmarked(QString caption)
{
  // Removes each ampersand, not just the first, so a doubled one meant to be shown would vanish as
  // well. "&Preview and Print" becomes "Preview and Print".
  caption.remove(QLatin1Char('&'));
  // Takes off one colon at the very end, before the trimming: a colon followed by a space would
  // stay.
  if (caption.endsWith(QLatin1Char(':')))
    caption.chop(1);
  return caption.trimmed();
}

} // namespace

// The first one that is set wins: the explicit name as it stands, then the label, then the text.
// For an edit field with neither name nor label, the text is its default content. The result is in
// the table's own wording; ShownAccessibleName() is its counterpart for display.
QString AccessibleName(const FieldDescriptor& field)
{
  if (!field.accessible.isEmpty())
    return field.accessible;
  return Unmarked(field.label.isEmpty() ? field.text : field.label);
}

// Makes the same choice as AccessibleName(), so a change to the order of the sources belongs in
// both.
QString ShownAccessibleName(const FieldDescriptor& field)
{
  if (!field.accessible.isEmpty())
    return Shown(field.accessible);
  // Shown() gets the text just as the table holds it, with mark and colon, and these are taken off
  // its result. Stripping first would hand it a string that differs from the one in the table.
  return Unmarked(Shown(field.label.isEmpty() ? field.text : field.label));
}
