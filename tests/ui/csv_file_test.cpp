// The settings CSV file: export, import, and File > Save and Open with it.

#include "base/log_messages.h"
#include "busy_settings.h"
#include "field_snapshot.h"
#include "file_helpers.h"
#include "files/csv_file.h"
#include "form_fixture.h"
#include "settings/field_table.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// The settings the file holds: everything stored but the serial number, the
// OTA-kill state and the hardware tab.
QMap<QString, QString> CsvSettings(const Fields& f)
{
  auto values = StoredSettings(f);
  for (const char* name : {"serial", "otaKillCmd", "pll", "overheatVoltage", "lcd_opa", "lcd_fosc",
                           "lcd_tc", "lcd_bias", "bs1", "bs3", "error_rate", "clko",
                           "filter_strength", "bs2_option", "end_of_msg"})
    values.remove(name);
  return values;
}

QByteArray DefaultsFixture()
{
  return ReadAll(QStringLiteral(PAGERPROG_TEST_DATA "/defaults.csv"));
}

// The fixture with line n (1-based) replaced.
QByteArray WithLine(QByteArray file, int n, const QByteArray& line)
{
  QList<QByteArray> lines = file.split('\n');
  lines[n - 1] = line + '\r';
  return lines.join('\n');
}

class CsvFiles : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }

  // The window's form or the settings form alone.
  template <class Form> QStringList Log(Form& form) const
  {
    return form.fields().widget("Memo1")->property("plainText").toString().split('\n');
  }

  template <class Form> void Import(Form& form, const QByteArray& bytes)
  {
    WriteAll(Path("in.csv"), bytes);
    ImportCsvFile(form.fields(), Path("in.csv"));
  }
};

} // namespace

TEST_F(CsvFiles, DefaultExportMatchesTheDocumentedFile)
{
  SettingsForm form(FormUse::Shown);
  ExportCsvFile(form.fields(), Path("a.csv"));
  EXPECT_EQ(Log(form).last(), LogMessages[MsgSavedDataTo] + Path("a.csv"));
  const QByteArray fixture = DefaultsFixture();
  ASSERT_FALSE(fixture.isEmpty());
  const QByteArray written = ReadAll(Path("a.csv"));
  EXPECT_EQ(QString::fromLatin1(written).split("\r\n"), QString::fromLatin1(fixture).split("\r\n"));
  EXPECT_EQ(written, fixture);

  ExportCsvFile(form.fields(), Path("b.csv"));
  EXPECT_EQ(ReadAll(Path("b.csv")), written) << "exporting twice gives the same file";
}

TEST_F(CsvFiles, ExportThenImportRestoresEveryFieldTheFileHolds)
{
  TForm1 source;
  MakeBusy(source.fields());
  tk::SetText(source.fields().edit("Capcode4Name"), QString::fromUtf8("Zürich Süd"));
  ExportCsvFile(source.fields(), Path("busy.csv"));
  const auto expected = CsvSettings(source.fields());

  // CR LF as written, and LF alone.
  const QByteArray crlf = ReadAll(Path("busy.csv"));
  EXPECT_TRUE(crlf.contains("Z\xFCrich S\xFC"
                            "d"))
      << "one byte per character";
  for (const QByteArray& bytes : {crlf, QByteArray(crlf).replace("\r\n", "\n")}) {
    SettingsForm target(FormUse::Shown);
    tk::SelectItem(target.fields().list("pll"), 2); // as the source: not in the file
    Import(target, bytes);
    EXPECT_EQ(Log(target).last(), LogMessages[MsgLoadedDataFrom] + Path("in.csv"));
    EXPECT_EQ(Differences(expected, CsvSettings(target.fields())), QStringList());
  }
}

// A line break in a text (from an image) would split its line and move
// every line after it; it is written as a blank, and the file reads back
// line by line as it should.
TEST_F(CsvFiles, ALineBreakInATextKeepsTheLinesInTheirPlaces)
{
  SettingsForm source(FormUse::Shown);
  tk::SetText(source.fields().edit("Capcode2ToneA"), QStringLiteral("TWO\nLINES\rX"));
  tk::SetText(source.fields().edit("lcdholdtime"), QStringLiteral("42"));
  ExportCsvFile(source.fields(), Path("breaks.csv"));
  const QByteArray bytes = ReadAll(Path("breaks.csv"));
  EXPECT_EQ(bytes.count("\r\n"), 83);
  EXPECT_EQ(bytes.count('\n'), 83);
  SettingsForm target(FormUse::Shown);
  Import(target, bytes);
  EXPECT_EQ(Log(target).last(), LogMessages[MsgLoadedDataFrom] + Path("in.csv"));
  EXPECT_EQ(target.fields().edit("Capcode2ToneA")->text(), "TWO LINES X");
  EXPECT_EQ(target.fields().edit("lcdholdtime")->text(), "42");
}

TEST_F(CsvFiles, ImportIntoAWindowHoldingOtherFoldersGivesExactlyTheFileFolders)
{
  SettingsForm source(FormUse::Shown);
  MakeBusy(source.fields());
  ExportCsvFile(source.fields(), Path("busy.csv"));

  TForm1 target;
  Fields& f = target.fields();
  tk::SelectItem(f.list("msgtype3"), 1);
  msgtypeChange(f);
  for (int k = 0; k < 9; ++k) {
    tk::SetText(f.edit(names::FolderLength(k)), k < 8 ? "12" : "3");
    tk::SetChecked(f.check(names::FolderActive(k)), true);
  }
  const qsizetype lines = Log(target).size();
  ImportCsvFile(f, Path("busy.csv"));
  EXPECT_EQ(Log(target).mid(lines), QStringList{LogMessages[MsgLoadedDataFrom] + Path("busy.csv")});
  for (int k = 0; k < 16; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(f.check(names::FolderActive(k))->isChecked(),
              source.fields().check(names::FolderActive(k))->isChecked());
    EXPECT_EQ(f.edit(names::FolderLength(k))->text(),
              source.fields().edit(names::FolderLength(k))->text());
  }
}

TEST_F(CsvFiles, ShortFilesAndUnterminatedLines)
{
  const QByteArray fixture = DefaultsFixture();
  {
    // Nine lines: rows 1 to 4 and names 1 to 3.
    SettingsForm form(FormUse::Shown);
    MakeBusy(form.fields());
    QList<QByteArray> lines = fixture.split('\n').mid(0, 9);
    Import(form, lines.join('\n') + '\n');
    Fields& f = form.fields();
    EXPECT_EQ(f.edit("address4")->text(), "2004024");
    EXPECT_EQ(f.edit("address5")->text(), "2045064") << "row 5 keeps its value";
    EXPECT_EQ(f.edit("Capcode3Name")->text(), "");
    EXPECT_EQ(f.edit("Capcode4Name")->text(), "Address name 4!!");
    EXPECT_EQ(Log(form).last(), LogMessages[MsgLoadedDataFrom] + Path("in.csv"));
  }
  {
    // Ending after its first folder line: the folders still follow the
    // message types (every address here is private).
    SettingsForm form(FormUse::Shown);
    const QList<QByteArray> lines =
        WithLine(fixture, 22, "[1],Yes,FOLDER 00,5,,,,,,,,,,").split('\n').mid(0, 22);
    Import(form, lines.join('\n') + '\n');
    EXPECT_FALSE(form.fields().check("pubboxact0")->isChecked());
  }
  {
    // The last line has no line end: it is not read.
    SettingsForm form(FormUse::Shown);
    QByteArray bytes = WithLine(fixture, 83, "Message info mode:,Yes,");
    bytes.chop(2);
    Import(form, bytes);
    EXPECT_FALSE(form.fields().check("msgInfoMode")->isChecked());
    Import(form, bytes + "\r\n");
    EXPECT_TRUE(form.fields().check("msgInfoMode")->isChecked());
  }
  SettingsForm form(FormUse::Shown);
  ImportCsvFile(form.fields(), Path("missing.csv"));
  EXPECT_EQ(Log(form).last(), LogMessages[MsgLoadFailed]);
}

TEST_F(CsvFiles, ValuesThatCannotBeUsedTakeTheirFallbacks)
{
  struct Case {
    int line;
    QByteArray text;
    const char* field;
    QString value;
  };
  const QString twenty = "ABCDEFGHIJKLMNOPQRST";
  const Case cases[] = {
      {7, "[3],Yes,20x4016,No,Private,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "address3", "2004016"},
      {7, "[3],Yes,,No,Private,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "frame3", ""},
      {7, "[3],yes,2004016,No,Private,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "addr3en",
       "unchecked"},
      {7, "[3],Yes,2004016,No,,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "msgtype3", "1"},
      {7, "[3],Yes,2004016,No,Private,alpha,No,Alpha,No,Alpha,No,Alpha,No,", "addr3formatA", "3"},
      {7, "[3],Yes,2004016,No,Private,Alpha,Yes,Alpha,No,Alpha,No,Alpha,No", "UrgentCall3D",
       "unchecked"},
      {41, "Tone patterns:,A:,abcd,B:,CFFC,C:,CCC0,D:,XYZ1,,,,,", "tonepatternA", "ABCD"},
      {41, "Tone patterns:,A:,abcd,B:,CFFC,C:,CCC0,D:,XYZ1,,,,,", "tonepatternD", "CCCC"},
      {42, ",Power on:,12345,Low cell:,8000,Urgent call:,D1B1,,,,,,,", "tonepatternPon", "1234"},
      {43, "LCD hold time:,2a0,LCD ON:,Disabled,", "lcdholdtime", "005"},
      {43, "LCD hold time:,0,LCD ON:,3s,", "lcd_on_time", "3"},
      {44, "LCD contrast:,99,LCD OFF:,Disabled,", "contrast", "63"},
      {44, "LCD contrast:,x,LCD OFF:,Disabled,", "contrast", "10"},
      {48, "Alert time:,9 sec,", "alerttime", "0"},
      // An empty length or blanks around digits would stop the import in
      // the rules that read the numbers.
      {23, "[2],Yes,FOLDER 01,,,,,,,,,,,", "pubboxlength1", "1"},
      {23, "[2],Yes,FOLDER 01, 5\t,,,,,,,,,,", "pubboxlength1", "5"},
      {43, "LCD hold time:, 25,LCD ON:,Disabled,", "lcdholdtime", "25"},
      // More digits than the rules can read as a number: a file saved
      // after such an import would not load either.
      {33, "[12],Yes,FOLDER 11,20040004000,,,,,,,,,,", "pubboxlengthB", "1"},
      {5, "[2],Yes,20040004000,No,Private,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "address2",
       "2004008"},
      {5, "[2],Yes,0002004016,No,Private,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "address2",
       "0002004016"},
      {50, "Out of range delay:,60 ,sec,", "rangetime", "60"},
      {5, "[2],Yes, 2004008,No,Private,Alpha,No,Alpha,No,Alpha,No,Alpha,No,", "address2",
       "2004008"},
      {45, "Date format:,dd/mm/yy,", "dateformat", "0"},
      {45, "Date format:,Tone,", "dateformat", "0"},
      {49, "Low cell delay:,120 sec,", "lowcell", "1"},
      {50, "Out of range delay:,abc,sec,", "rangetime", "30"},
      {54, "Channel freq:,457.00000,MHz@,25 kHz,", "channelfreq", "457.00000"},
      {54, "Channel freq:,45700000,MHz@,25 kHz,", "channelfreq", "457.00000"},
      {54, "Channel freq:,45712500,MHz@,25 kHz,", "channelfreq", "457.12500"},
      {54, "Channel freq:,457.1.2,MHz@,25 kHz,", "channelfreq", "457.00000"},
      {54, "Channel freq:,,MHz@,25 kHz,", "channelfreq", "457.00000"},
      {54, "Channel freq:,.,MHz@,25 kHz,", "channelfreq", "457.00000"},
      {54, "Channel freq:,4,MHz@,25 kHz,", "channelfreq", "457.00000"},
      {54, "Channel freq:,45.,MHz@,25 kHz,", "channelfreq", "457.00000"},
      // Below 100 MHz, as written by an older export or by hand.
      {54, "Channel freq:,21.400000,MHz@,25 kHz,", "channelfreq", "021.40000"},
      {54, "Channel freq:,471,00000,MHz@,25 kHz,", "channelfreq", "471.00000"},
      // Below the synthesiser's reach: its lowest channel, not a wrapped one.
      {54, "Channel freq:,004.001,MHz@,25 kHz,", "channelfreq", "021.40000"},
      {54, "Channel freq:,471,00000,MHz@,25 kHz,", "channelspace", "0"},
      // Blanks and control characters around the number, which the digit
      // test allows, are not kept: a later reading of the text would fail.
      {54,
       "Channel freq:,\x18"
       "457.125,MHz@,25 kHz,",
       "channelfreq", "457.12500"},
      {54, "Channel freq:, 457.1250\t,MHz@,25 kHz,", "channelfreq", "457.12500"},
      {54,
       "Channel freq:,45\x18"
       "7.125,MHz@,25 kHz,",
       "channelfreq", "457.00000"},
      {40, ("Hello message:," + twenty + ",,,,,,,,,,,,").toLatin1(), "hellomsg1", twenty.left(14)},
      {40, "Hello message:,HELLO,,,,,,,,,,,,", "hellomsg1", "HELLO         "},
      {57, "Del menu:,Yes,Protect del del all,", "delMenu", "0"},
      {63, "Numeric char. set:,0-9 ABCDE'SP',", "numset", "1"},
      {70, "Hand programming:,Yes,Passcode::,123456,", "password", "1234"},
      {70, "Hand programming:,Yes,Passcode::,12a4,", "password", "9530"},
      // Codes are taken as they stand, blanks and all; numbers without them.
      {41, "Tone patterns:,A:, AB ,B:,CFFC,C:,CCC0,D:,264C,,,,,", "tonepatternA", " AB "},
      {70, "Hand programming:,Yes,Passcode::, 12 ,", "password", " 12 "},
      {4, "Name,,Bob, Jr,,,Alpha1,,,,,,,,,", "Capcode1Name", "Bob"},
      {4, "Name,,Bob, Jr,,,Alpha1,,,,,,,,,", "Capcode1ToneA", ""},
  };
  const QByteArray fixture = DefaultsFixture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.constData());
    SettingsForm form(FormUse::Shown);
    MakeBusy(form.fields());
    tk::SetText(form.fields().edit("tonepatternD"), "1234");
    Import(form, WithLine(fixture, c.line, c.text));
    EXPECT_EQ(FieldValue(form.fields(), c.field), c.value);
  }
}

TEST_F(CsvFiles, FolderChainsFollowTheBoxBefore)
{
  QByteArray file = WithLine(DefaultsFixture(), 3,
                             "[1],Yes,2004000,No,Public,Alpha,No,Alpha,No,Alpha,No,Alpha,No,");
  file = WithLine(file, 22, "[1],No,FOLDER 00,5,,,,,,,,,,");
  file = WithLine(file, 23, "[2],Yes,FOLDER 01,5,,,,,,,,,,");
  file = WithLine(file, 29, "[8],No,FOLDER 07,5,,,,,,,,,,");
  file = WithLine(file, 30, "[9],Yes,FOLDER 08,5,,,,,,,,,,");
  file = WithLine(file, 31, "[10],Yes,FOLDER 09,7,,,,,,,,,,");
  SettingsForm form(FormUse::Shown);
  Import(form, file);
  Fields& f = form.fields();
  EXPECT_FALSE(f.check("pubboxact1")->isChecked()) << "folder 2 follows folder 1";
  EXPECT_TRUE(f.check("pubboxact8")->isChecked()) << "folder 9 heads its own chain";
  EXPECT_TRUE(f.check("pubboxact9")->isChecked());
  EXPECT_EQ(f.edit("pubboxlength9")->text(), "7");
  EXPECT_TRUE(f.widget("pubboxact0")->isEnabled());
}

TEST_F(CsvFiles, CsvSaveIsNotRefusedForFoldersOverTheTotal)
{
  TForm1 form;
  Fields& f = form.fields();
  tk::SelectItem(f.list("msgtype1"), 1);
  msgtypeChange(f);
  tk::SetText(f.edit("pubboxlength0"), "60");
  tk::SetChecked(f.check("pubboxact0"), true);
  tk::SetChecked(f.check("pubboxact1"), true);
  tk::SetText(f.edit("pubboxlength1"), "40");
  form.SetFileChooser([&](TForm1::FileDialogKind) { return Path("over.CSV"); });
  form.Save1Click();
  EXPECT_EQ(Log(form).last(), LogMessages[MsgSavedDataTo] + Path("over.CSV"));
  EXPECT_TRUE(ReadAll(Path("over.CSV")).contains("[2],Yes,FOLDER 01,40,"));

  // And it is opened as a CSV file too, whatever the case of its name.
  TForm1 other;
  other.SetFileChooser([&](TForm1::FileDialogKind) { return Path("over.CSV"); });
  other.Open1Click();
  EXPECT_EQ(Log(other).last(), LogMessages[MsgLoadedDataFrom] + Path("over.CSV"));
  // Over the total, the folder rules meet the file as they meet a user.
  EXPECT_EQ(other.fields().edit("pubboxlength1")->text(), "39");
  EXPECT_TRUE(Log(other).contains(LogMessages[MsgFolderTrimmed]));
}

// Run by ctest under de_DE.UTF-8.
TEST(CommaLocale, CsvWritesTheCommaFrequencyAndReadsItBack)
{
  if (QLocale().decimalPoint() != QStringLiteral(","))
    GTEST_SKIP() << "needs a locale with a decimal comma";
  QTemporaryDir dir;
  SettingsForm form(FormUse::Shown);
  ExportCsvFile(form.fields(), dir.filePath("c.csv"));
  QFile file(dir.filePath("c.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().split('\n');
  EXPECT_EQ(lines[53], "Channel freq:,471,00000,MHz@,25 kHz,\r");

  SettingsForm other(FormUse::Shown);
  tk::SetText(other.fields().edit("channelfreq"), "460,00000");
  ImportCsvFile(other.fields(), dir.filePath("c.csv"));
  EXPECT_EQ(other.fields().edit("channelfreq")->text(), "471,00000");
  EXPECT_EQ(other.fields().widget("Memo1")->property("plainText").toString().split('\n').last(),
            LogMessages[MsgLoadedDataFrom] + dir.filePath("c.csv"));
}

// Whatever a file holds, or lacks, every list ends with an item selected.
TEST_F(CsvFiles, NoListIsLeftWithNothingSelected)
{
  const QByteArray fixture = DefaultsFixture();
  QList<QByteArray> lines = fixture.split('\n');
  std::vector<std::pair<QString, QByteArray>> files;
  for (int n = 1; n <= 83; ++n) {
    QList<QByteArray> shifted = lines;
    shifted.removeAt(n - 1); // every later line one up
    files.emplace_back(QString("line %1 missing").arg(n), shifted.join('\n'));
  }
  QByteArray junk;
  for (const QByteArray& line : lines) {
    QList<QByteArray> cells = line.split(',');
    for (QByteArray& cell : cells)
      if (!cell.isEmpty() && cell != "\r")
        cell = "zz?";
    junk += cells.join(',') + '\n';
  }
  files.emplace_back("every cell junk", junk);

  SettingsForm form(FormUse::Shown);
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what.toStdString());
    Import(form, bytes);
    for (const FieldDescriptor& d : FieldTable()) {
      if (d.kind == FieldKind::List) {
        EXPECT_GE(form.fields().list(d.name)->currentIndex(), 0) << d.name.toStdString();
      }
    }
  }
}

namespace {

// Keeps the error reports instead of showing them.
class Reports {
public:
  Reports() : previous_(tk::SetErrorReporter([this](const QString& m) { messages << m; })) {}
  ~Reports() { tk::SetErrorReporter(previous_); }
  QStringList messages;

private:
  tk::ErrorReporter previous_;
};

} // namespace

// A number that is no number ends the import as it ends any handler: one
// report, no "Loaded" line, what was read before stays.
TEST_F(CsvFiles, AConversionErrorEndsTheImport)
{
  QByteArray file = WithLine(DefaultsFixture(), 3,
                             "[1],Yes,2004000,No,Public,Alpha,No,Alpha,No,Alpha,No,Alpha,No,");
  file = WithLine(file, 63, "Numeric char. set:,0-9 ABCDE'SP',");
  WriteAll(Path("bad.csv"), file);
  TForm1 form;
  // A run whose separator the locale does not read: the frequency line
  // cannot be converted (no file content alone can do that).
  form.fields().DecimalSeparatorChar = QLatin1Char(',');
  const qsizetype mark = Log(form).size();
  Reports reports;
  form.LoadSettingsFile(Path("bad.csv"));
  EXPECT_EQ(reports.messages.size(), 1) << reports.messages.join(" | ").toStdString();
  EXPECT_FALSE(Log(form).mid(mark).join('\n').contains(LogMessages[MsgLoadedDataFrom]));
  EXPECT_EQ(form.fields().list("msgtype1")->currentIndex(), 1) << "read before the error: kept";
  EXPECT_EQ(form.fields().list("numset")->currentIndex(), 0) << "after the error: not read";

  const Outcome outcome = ImportCsvFile(form.fields(), Path("bad.csv"));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.line, reports.messages.last());
  EXPECT_EQ(reports.messages.size(), 2) << "one report for each import";

  // An empty hold time passes the digit test, and its rule reads it.
  WriteAll(Path("empty.csv"), WithLine(DefaultsFixture(), 43, "LCD hold time:,,LCD ON:,Disabled,"));
  const Outcome empty = ImportCsvFile(form.fields(), Path("empty.csv"));
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(empty.line, "'' is not a valid integer value");
  EXPECT_EQ(reports.messages.size(), 3);
  EXPECT_EQ(form.fields().edit("lcdholdtime")->text(), "20")
      << "left as it was: a file saved now loads";
}

// An empty contrast (or BS1, BS3) has its line, but a CSV file can hold it
// and is written; an image cannot, and is not.
TEST_F(CsvFiles, AnEmptyContrastStopsAnImageSaveButNotACsvSave)
{
  TForm1 form;
  Fields& f = form.fields();
  tk::SetChecked(f.check("contrastUnlock"), true);
  tk::SetText(f.edit("contrast"), "");
  for (const char* name : {"empty.csv", "empty.bin"}) {
    SCOPED_TRACE(name);
    const qsizetype mark = Log(form).size();
    form.SetFileChooser([&](TForm1::FileDialogKind) { return Path(name); });
    form.Save1Click();
    const bool csv = QString(name).endsWith(".csv");
    EXPECT_EQ(QFile::exists(Path(name)), csv);
    QStringList expected{LogMessages[MsgEnterValidNumber]};
    if (csv)
      expected << LogMessages[MsgSavedDataTo] + Path(name);
    EXPECT_EQ(Log(form).mid(mark), expected);
  }
  EXPECT_TRUE(ReadAll(Path("empty.csv")).contains("\r\nLCD contrast:,,"));
}
