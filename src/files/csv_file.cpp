#include "files/csv_file.h"
#include "files/regular_file.h"

#include "base/log_messages.h"
#include "base/toolkit.h"
#include "files/atomic_write.h"
#include "files/csv_layout.h"
#include "files/csv_text.h"
#include "settings/address_rows.h"
#include "settings/field_names.h"
#include "settings/field_table.h"
#include "settings/fields.h"
#include "settings/folders.h"
#include "settings/range_checks.h"
#include "settings/text_completion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>

#include <stdexcept>

using namespace names;

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
const QString kFrequencyFallback = QStringLiteral("45700000");

// Two lists whose item texts hold commas are written in a comma-free form.
QString ItemForm(const QString& list, int index, const QString& itemText)
{
  if (list == QLatin1String("delMenu"))
    return index == 0 ? QStringLiteral("Protect del del all")
                      : QStringLiteral("Del all del protect");
  if (list == QLatin1String("numset"))
    return index == 0 ? QStringLiteral("0-9 'NL'U'SP'-][") : QStringLiteral("0-9 ABCDE'SP'");
  return itemText;
}

QString Value(const Fields& f, const QString& name)
{
  switch (FindField(name)->kind) {
  case FieldKind::Check:
    return f.check(name)->isChecked() ? kYes : kNo;
  case FieldKind::List: {
    const QComboBox* list = f.list(name);
    return ItemForm(name, list->currentIndex(), tk::CurrentSource(list));
  }
  default:
    return f.edit(name)->text();
  }
}

QString Join(QStringList cells, int width)
{
  while (cells.size() < width)
    cells << QString();
  return cells.join(QLatin1Char(','));
}

QStringList ExportLines(const Fields& f)
{
  QStringList lines;
  const auto padded = [&](const QStringList& cells, int width = csv::kPaddedColumns) {
    lines << Join(cells, width);
  };
  padded({f.caption("TabSheet1")});
  padded({"Capcode", tk::ItemSource(f.list("autospace"), 1), f.caption("lblPN"),
          f.caption("lblPermission"), f.caption("lblMsgType"), f.caption("lblToneA"),
          f.caption("LblUrgentCallA"), f.caption("lblToneB"), f.caption("LblUrgentCallB"),
          f.caption("lblToneC"), f.caption("LblUrgentCallC"), f.caption("lblToneD"),
          f.caption("LblUrgentCallD")});
  for (int n = 1; n <= kRows; ++n) {
    QStringList row = {f.caption(AddrEn(n)), Value(f, AddrEn(n)), Value(f, Address(n)),
                       Value(f, Permission(n)), Value(f, MsgType(n))};
    for (int t = 0; t < 4; ++t)
      row << Value(f, Format(n, t)) << Value(f, UrgentCall(n, t));
    padded(row);
    QStringList names = {"Name", QString(), Value(f, CapcodeName(n)), QString(), QString()};
    for (int t = 0; t < 4; ++t)
      names << Value(f, ToneName(n, t)) << QString();
    names.removeLast();
    // The first name row carries one empty column more.
    padded(names, n == 1 ? csv::kPaddedColumns + 1 : csv::kPaddedColumns);
  }
  padded({});
  padded({f.caption("TabSheet4")});
  padded({"Folder Num", tk::ItemSource(f.list("autospace"), 1), f.caption("lblTitleA"),
          f.caption("lblLengthA")});
  for (int k = 0; k < kFolders; ++k)
    padded({f.caption(FolderActive(k)), Value(f, FolderActive(k)), Value(f, FolderTitle(k)),
            Value(f, FolderLength(k))});
  padded({});
  padded({f.caption("TabSheet2")});
  for (const csv::SettingsLine& line : csv::SettingsLines(*f.model)) {
    QStringList cells;
    for (const csv::Cell& cell : line.cells) {
      switch (cell.kind) {
      case csv::Cell::Empty:
        cells << QString();
        break;
      case csv::Cell::Caption:
        cells << f.caption(cell.name);
        break;
      case csv::Cell::CaptionColon:
        cells << f.caption(cell.name) + QLatin1Char(':');
        break;
      case csv::Cell::Value:
        cells << Value(f, cell.name);
        break;
      }
    }
    lines << cells.join(QLatin1Char(','));
  }
  return lines;
}

// --- Import ------------------------------------------------------------------

void SetYes(Fields& f, const QString& box, const QString& column)
{
  tk::SetChecked(f.check(box), column == kYes);
}

// The item a drop-down list of the file takes for a text it does not list.
// Every list the import sets is here; a list missing is a programming error.
const QHash<QString, int>& ListFallbacks()
{
  static const QHash<QString, int> table = [] {
    QHash<QString, int> t;
    for (int n = 1; n <= kRows; ++n) {
      t.insert(MsgType(n), 1); // "Public"
      for (int tone = 0; tone < 4; ++tone)
        t.insert(Format(n, tone), 3); // "Tone"
    }
    for (const char* name :
         {"lcd_on_time",   "lcd_off_time",    "dateformat",       "autospace",   "msgdisptime",
          "alerttime",     "lowcell",         "pubcallno",        "baudrate",    "polarity",
          "channelspace",  "backlight",       "delMenu",          "urgcallmode", "urgcalltype",
          "pubfoldermode", "repeatcallcheck", "repeatcallreject", "numset",      "language",
          "menulanguage",  "cmbNameDisplay"})
      t.insert(QLatin1String(name), 0); // the first item
    return t;
  }();
  return table;
}

// The item whose written form is the text; otherwise the list's fallback.
void SetItem(Fields& f, const QString& name, const QString& column)
{
  const QStringList& items = FindField(name)->items;
  int index = -1;
  for (int i = 0; i < items.size() && index < 0; ++i)
    if (ItemForm(name, i, items[i]) == column)
      index = i;
  if (index < 0 && name == QLatin1String("lowcell") && column == QLatin1String("120 sec"))
    index = 1; // the label newer pagers give the second item
  if (index < 0) {
    const auto fallback = ListFallbacks().constFind(name);
    if (fallback == ListFallbacks().cend())
      throw std::logic_error("no import fallback for " + name.toStdString());
    index = *fallback;
  }
  tk::SelectItem(f.list(name), index);
}

void SetText(Fields& f, const QString& name, const QString& text)
{
  tk::SetText(f.edit(name), text);
}

// The digits test, and a number the rules can read: more digits than an int
// holds (a folder length of eleven) stopped the import in the first rule
// that read them, and again every load of a file saved after it.
bool UsableDigits(const QString& column)
{
  if (!AllDigits(column))
    return false;
  const QString number = CsvTrimmed(column);
  bool fits = false;
  number.toInt(&fits);
  return fits || number.isEmpty();
}

// The frequency as its digits with a separator after the third, cut to nine.
// Fewer than three digits (an empty cell, ".", "4") name no channel the
// pager can receive: they take the fallback as other invalid texts do. A
// point keeps the value of the digits around it: "21.4" is 021.4 MHz and
// "1234.5" stays 1234.5 MHz, not 214 and 123.45. Blanks and control
// characters around the number are dropped, not kept in the text, where the
// rules that read it would find no number.
QString FrequencyText(const QString& column, QChar separator)
{
  const QString number = CsvTrimmed(column);
  QString whole = number;
  QString decimals;
  const qsizetype dot = number.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    whole = number.left(dot);
    decimals = number.mid(dot + 1);
  }
  const QString digits = whole + decimals;
  if (!AllDigits(digits) || digits.size() < 3)
    return kFrequencyFallback.left(3) + separator + kFrequencyFallback.mid(3);
  if (dot < 0)
    return (digits.left(3) + separator + digits.mid(3, 6)).left(9);
  return (whole.rightJustified(3, QLatin1Char('0')) + separator + decimals).left(9);
}

// A number or code cut to its width: used when it passes its test (then the
// field's rule, if any, runs), else replaced by the fallback.
enum class Cell : uint8_t {
  Hex,    // a code of hexadecimal digits, taken as it stands
  Code,   // a code of decimal digits, taken as it stands
  Number, // read as a number: the blanks the test allows are dropped
  // The same, read as a number by its rule: an empty cell, which the digit
  // test lets pass, is no number and ends the import as a conversion error
  // does, before the field is touched (a file saved after it still loads).
  ReadNumber,
};

struct CodedField {
  const char* name;
  int width;
  Cell cell;
  const char* fallback;
  void (*rule)(Fields&);
};

const CodedField kCodedFields[] = {
    {"tonepatternA", 4, Cell::Hex, "FFFC", nullptr},
    {"tonepatternB", 4, Cell::Hex, "CFFC", nullptr},
    {"tonepatternC", 4, Cell::Hex, "CCC0", nullptr},
    {"tonepatternD", 4, Cell::Hex, "CCCC", nullptr}, // not the field's default
    {"tonepatternPon", 4, Cell::Hex, "A000", nullptr},
    {"tonepatternLcell", 4, Cell::Hex, "8000", nullptr},
    {"tonepatternUcall", 4, Cell::Hex, "D1B1", nullptr},
    {"lcdholdtime", 3, Cell::ReadNumber, "005", LcdHoldTimeChange},
    {"contrast", 2, Cell::Number, "10", [](Fields& f) { ContrastExit(f); }},
    {"rangetime", 3, Cell::Number, "30", RangeTimeExit},
    {"password", 4, Cell::Code, "9530", nullptr},
};

void ImportSetting(Fields& f, const QString& name, const QString& column)
{
  const FieldDescriptor* field = FindField(name);
  if (field->kind == FieldKind::Check) {
    SetYes(f, name, column);
    return;
  }
  if (field->kind == FieldKind::List) {
    SetItem(f, name, column);
    if (name == QLatin1String("channelspace"))
      channelfreqExit(f);
    return;
  }
  for (const CodedField& coded : kCodedFields) {
    if (name != QLatin1String(coded.name))
      continue;
    // A number is used without the blanks the digit test allows around it
    // (the rules that read it take digits only); a code as it stands.
    const QString cut = column.left(coded.width);
    if (coded.cell == Cell::Hex ? AllHexDigits(cut) : AllDigits(cut)) {
      const bool number = coded.cell == Cell::Number || coded.cell == Cell::ReadNumber;
      if (coded.cell == Cell::ReadNumber)
        tk::StrToInt(CsvTrimmed(cut));
      SetText(f, name, number ? CsvTrimmed(cut) : cut);
      if (coded.rule)
        coded.rule(f);
    } else {
      SetText(f, name, coded.fallback);
    }
    return;
  }
  if (name == QLatin1String("channelfreq")) {
    // The run's own separator, so the completion that follows can read it.
    SetText(f, name, FrequencyText(column, f.DecimalSeparatorChar));
    return;
  }
  // The hello and OTA kill messages: cut to the field, then completed.
  SetText(f, name, column.left(field->maxLength));
  FixedStringExit(f.edit(name));
}

void ImportAddressLine(Fields& f, const QString& line, int n)
{
  SetYes(f, AddrEn(n), CsvColumn(line, csv::kColRowEnabled));
  const QString address = CsvColumn(line, csv::kColAddress);
  SetText(f, Address(n),
          UsableDigits(address) ? CsvTrimmed(address) : FindField(Address(n))->text); // its default
  SetYes(f, Permission(n), CsvColumn(line, csv::kColPermission));
  SetItem(f, MsgType(n), CsvColumn(line, csv::kColMsgType));
  for (int t = 0; t < 4; ++t) {
    SetItem(f, Format(n, t), CsvColumn(line, csv::FormatColumn(t)));
    SetYes(f, UrgentCall(n, t), CsvColumn(line, csv::UrgentColumn(t)));
  }
}

void ImportNameLine(Fields& f, const QString& line, int n)
{
  SetText(f, CapcodeName(n), CsvColumn(line, csv::kColAddressName));
  for (int t = 0; t < 4; ++t)
    SetText(f, ToneName(n, t), CsvColumn(line, csv::FormatColumn(t)));
  AddrEnClick(f, n);
}

void ImportFolderLine(Fields& f, const QString& line, int k)
{
  // All folders closed before the first folder line, and each length in
  // place before its box: a file within the total of 99 comes back exactly,
  // whatever the window held before.
  if (k == 0)
    for (int other = 0; other < kFolders; ++other)
      tk::SetChecked(f.check(FolderActive(other)), false);
  // An empty length is no number either: as "1" it loads, where the folder
  // rules would stop the import on it (a file saved after an import that
  // stopped half-way holds one); blanks around the digits go.
  const QString length = CsvTrimmed(CsvColumn(line, csv::kColFolderLength));
  SetText(f, FolderLength(k),
          UsableDigits(length) && !length.isEmpty() ? length : QStringLiteral("1"));
  // Two chains: a folder is checked only when the one before it is.
  const bool head = k % kFoldersPerGroup == 0;
  const bool wanted = CsvColumn(line, csv::kColFolderActive) == kYes;
  tk::SetChecked(f.check(FolderActive(k)),
                 wanted && (head || f.check(FolderActive(k - 1))->isChecked()));
  SetText(f, FolderTitle(k), CsvColumn(line, csv::kColFolderTitle));
}

} // namespace

Outcome ExportCsvFile(Fields& f, const QString& path)
{
  QString content;
  for (QString line : ExportLines(f)) {
    // A line break in a text (a name or title read from an image may hold
    // one) would split its line and move every line after it: the file
    // has no quoting, and is read by line number. It goes as a blank.
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    content += line + QStringLiteral("\r\n");
  }
  // One byte per character, as the fields hold them.
  QString reason;
  const bool written = WriteFileAtomically(path, content.toLatin1(), &reason);
  const QString line = written ? LogMessages[MsgSavedDataTo] + path : LogMessages[MsgSaveFailed];
  f.AppendLog(line);
  return written ? Outcome::Success(line) : Outcome::Failure(line, reason);
}

Outcome ImportCsvFile(Fields& f, const QString& path)
{
  // Only the lines the import uses are read, each up to a bound, so any
  // file loads in bounded memory and time; a read error is a failed load.
  QFile file;
  QStringList lines;
  QString reason;
  if (!OpenRegularFile(path, file, &reason) || !ReadCsvLines(file, csv::kLines, lines)) {
    f.AppendLog(LogMessages[MsgLoadFailed]);
    return Outcome::Failure(LogMessages[MsgLoadFailed],
                            reason.isEmpty() ? file.errorString() : reason);
  }
  file.close();
  // A number that is no number ends the import as it ends any handler:
  // reported once, what was read so far stays, and no "Loaded" line.
  try {
    for (int i = 0; i < lines.size(); ++i)
      ImportCsvLine(f, lines[i], i + 1);
    // A file that ends before its last folder line still gets the folders
    // matched to the message types, as a whole file does there.
    if (lines.size() < csv::kLastFolderLine)
      msgtypeChange(f);
  } catch (const tk::ConvertError& e) {
    tk::ReportError(e.message());
    return Outcome::Failure(e.message());
  } catch (const tk::Abandoned&) {
    return Outcome::Failure(tk::LastReportedError());
  }
  const QString loaded = LogMessages[MsgLoadedDataFrom] + path;
  f.AppendLog(loaded);
  return Outcome::Success(loaded);
}

void ImportCsvLine(Fields& f, const QString& line, int number)
{
  if (number >= csv::AddressLine(1) && number <= csv::NameLine(kRows)) {
    const int n = (number - 1) / 2;
    if (number == csv::AddressLine(n))
      ImportAddressLine(f, line, n);
    else
      ImportNameLine(f, line, n);
    return;
  }
  if (number >= csv::kFirstFolderLine && number <= csv::kLastFolderLine) {
    ImportFolderLine(f, line, number - csv::kFirstFolderLine);
    if (number == csv::kLastFolderLine)
      msgtypeChange(f);
    return;
  }
  for (const csv::SettingsLine& settings : csv::SettingsLines(*f.model)) {
    if (settings.line != number)
      continue;
    for (int c = 0; c < int(settings.cells.size()); ++c)
      if (settings.cells[size_t(c)].kind == csv::Cell::Value)
        ImportSetting(f, settings.cells[size_t(c)].name, CsvColumn(line, c + 1));
    return;
  }
}
