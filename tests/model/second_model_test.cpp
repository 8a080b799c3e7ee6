// A second pager model, described in tests/model/second_model.* only, read,
// written, converted and recorded as itself through the simulator, while
// the family's pagers stay the family's.

#include "files/binary_file.h"
#include "files/csv_file.h"
#include "image/image_map.h"
#include "link/sim_process.h"
#include "model/second_model.h"
#include "registry/registry.h"
#include "report/print_report.h"
#include "series/cradle_session.h"
#include "settings/fields.h"
#include "settings/settings_form.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

bool BitAt(const QByteArray& image, imagemap::Bits b)
{
  return imagemap::Get(reinterpret_cast<const uint8_t*>(image.constData()), b) != 0;
}

QByteArray FileBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr imagemap::Bits kFamilyPlace = imagemap::UnreadRemind;

class SecondModel : public ::testing::Test {
protected:
  void SetUp() override
  {
    second_model::Model();
    ASSERT_TRUE(dir.isValid());
  }

  // A cradle session on the simulator's cradle, with the test's registry.
  std::unique_ptr<CradleSession> Cradle(SettingsForm& form, const SimProcess& sim)
  {
    auto cradle = std::make_unique<CradleSession>(form, kSimTickMs);
    cradle->session().PagerRegistry = registry.get();
    cradle->session().Desk = QStringLiteral("test/desk");
    QString reason;
    EXPECT_TRUE(cradle->Connect(QString::fromStdString(sim.path()), &reason))
        << reason.toStdString();
    return cradle;
  }

  QTemporaryDir dir;
  std::unique_ptr<Registry> registry;
};

// The link takes the identities the list of models holds, each with its
// own firmware bounds; the session picks the model and its firmware rules.
TEST_F(SecondModel, EachIdentityIsJudgedByItsOwnModel)
{
  struct Case {
    const char* identity;
    const char* firmware;
    CradleSession::PagerWait wait;
    const PagerModel* model;
    bool buzzerEnabled;
  };
  const PagerModel* second = &second_model::Model();
  const Case cases[] = {
      {"7", "5", CradleSession::PagerWait::Ready, second, false},
      {"7", "6", CradleSession::PagerWait::Ready, second, true},
      {"7", "4", CradleSession::PagerWait::Unsupported, nullptr, false},
      {"7", "7", CradleSession::PagerWait::Unsupported, nullptr, false},
      {"1", "3", CradleSession::PagerWait::Ready, &FamilyModel(), true},
      {"1", "5", CradleSession::PagerWait::Unsupported, nullptr, false},
      {"9", "3", CradleSession::PagerWait::Unsupported, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("identity ") + c.identity + ", firmware " + c.firmware);
    SimProcess sim({"--identity", c.identity, "--firmware", c.firmware});
    SettingsForm form(FormUse::Unseen);
    auto cradle = Cradle(form, sim);
    EXPECT_EQ(cradle->WaitForPager(2 * PagerLink::kSilenceTicks), c.wait);
    if (c.model == nullptr)
      continue;
    EXPECT_EQ(form.fields().model, c.model);
    EXPECT_EQ(form.fields().widget("useInternalBuzzer")->isEnabled(), c.buzzerEnabled);
  }
}

// Read as itself (its setting from its own place), recorded as itself,
// written back with its own map, and converted through a CSV file.
TEST_F(SecondModel, ReadsWritesConvertsAndIsRecordedAsItself)
{
  QString error;
  registry = Registry::Open(dir.filePath("registry.sqlite"), &error);
  ASSERT_NE(registry, nullptr) << error.toStdString();
  const QString saved = dir.filePath("pager.bin");
  SimProcess sim({"--identity", "7", "--firmware", "6", "--save", saved.toStdString()});
  SettingsForm form(FormUse::Unseen);
  auto cradle = Cradle(form, sim);
  ASSERT_EQ(cradle->WaitForPager(2 * PagerLink::kSilenceTicks), CradleSession::PagerWait::Ready);
  Fields& f = form.fields();
  ASSERT_TRUE(cradle->Read());
  EXPECT_EQ(f.model, &second_model::Model());
  // The simulator's image is the family's: nothing where this model keeps
  // the setting.
  EXPECT_FALSE(f.check("unreadRemind")->isChecked());

  f.check("unreadRemind")->setChecked(true);
  ASSERT_TRUE(cradle->Write()) << cradle->WriteFailure().toStdString();
  const QByteArray written = FileBytes(saved);
  ASSERT_EQ(written.size(), imagemap::kImageSize);
  EXPECT_TRUE(BitAt(written, second_model::kUnreadRemind));
  EXPECT_FALSE(BitAt(written, kFamilyPlace));

  f.check("unreadRemind")->setChecked(false);
  ASSERT_TRUE(cradle->Read());
  EXPECT_TRUE(f.check("unreadRemind")->isChecked()) << "read back from its own place";

  const QString serial = f.edit("serial")->text().trimmed();
  const std::vector<RegistryEntry> history = registry->History(serial);
  ASSERT_EQ(history.size(), 3u) << "read, write, read";
  for (const RegistryEntry& e : history)
    EXPECT_EQ(e.model, QLatin1String(second_model::kName)) << e.id;

  // Converted: the CSV holds settings, not places; the .bin made from it
  // has the setting where the form's model keeps it.
  const QString csv = dir.filePath("pager.csv");
  ASSERT_TRUE(ExportCsvFile(f, csv));
  for (const PagerModel* model : {&second_model::Model(), &FamilyModel()}) {
    SCOPED_TRACE(model->identity.name);
    SettingsForm converted(FormUse::Unseen);
    converted.fields().model = model;
    ASSERT_TRUE(ImportCsvFile(converted.fields(), csv));
    const QString bin = dir.filePath("converted.bin");
    ASSERT_TRUE(SaveBinaryFile(converted.fields(), bin));
    const QByteArray bytes = FileBytes(bin);
    const bool second = model == &second_model::Model();
    EXPECT_EQ(BitAt(bytes, second_model::kUnreadRemind), second);
    EXPECT_EQ(BitAt(bytes, kFamilyPlace), !second);
    // And loaded again by the same model, the setting is there.
    SettingsForm loaded(FormUse::Unseen);
    loaded.fields().model = model;
    ASSERT_TRUE(LoadBinaryFile(loaded.fields(), bin));
    EXPECT_TRUE(loaded.fields().check("unreadRemind")->isChecked());
  }

  TPrintReport report;
  report.Fill(f);
  EXPECT_EQ(report.title(), QStringLiteral("T7 test pager Customer Programmer"));
}

} // namespace
