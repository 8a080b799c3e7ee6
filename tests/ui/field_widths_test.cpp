// Every text field is as wide as its longest text needs under the style it
// is drawn in: styles differ in frame and padding (Adwaita's are wider than
// Fusion's), so a width counted in characters alone cuts values off.

#include "app/quick_start_style.h"
#include "settings/field_table.h"
#include "settings/fields.h"
#include "settings/settings_form.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

namespace {

// The width a line edit leaves for its text, as it draws it.
int TextRoom(QLineEdit* edit)
{
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = QRect(0, 0, edit->maximumWidth(), edit->sizeHint().height());
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  option.state |= QStyle::State_Sunken;
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins margins = edit->textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// The longest text a field holds: as many of its widest character as it
// takes, for a field of numbers; its text as it opens, and as many average
// characters as it takes, for one of words.
QString Longest(QLineEdit* edit, const FieldDescriptor& d)
{
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-fx. ]+$"));
  const QFontMetrics fm(edit->font());
  if (hex.match(d.text).hasMatch()) {
    const QString set = d.text.contains(QRegularExpression(QStringLiteral("[A-Fa-fx]")))
                            ? QStringLiteral("0123456789ABCDEF")
                            : QStringLiteral("0123456789");
    QChar widest = set[0];
    for (const QChar c : set)
      if (fm.horizontalAdvance(c) > fm.horizontalAdvance(widest))
        widest = c;
    return QString(d.maxLength, widest);
  }
  return d.text;
}

class FieldWidths : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override
  {
    if (!QStyleFactory::keys().contains(QString::fromLatin1(GetParam()), Qt::CaseInsensitive)) {
      // CI installs the styles: there a missing one is a failure.
      if (qEnvironmentVariableIsSet("CI"))
        FAIL() << "style " << GetParam() << " is not installed";
      GTEST_SKIP() << "style " << GetParam() << " is not installed";
    }
    QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam())));
  }
  void TearDown() override
  {
    QApplication::setStyle(new QuickStartStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  }
};

} // namespace

TEST_P(FieldWidths, EveryTextFieldShowsItsLongestTextWhole)
{
  SettingsForm form;
  form.view()->ensurePolished();
  for (const FieldDescriptor& d : FieldTable()) {
    if (d.kind != FieldKind::Text)
      continue;
    QLineEdit* edit = form.fields().edit(d.name);
    edit->ensurePolished();
    const QString longest = Longest(edit, d);
    SCOPED_TRACE(d.name.toStdString() + " \"" + longest.toStdString() + "\"");
    EXPECT_GE(TextRoom(edit), edit->fontMetrics().horizontalAdvance(longest));
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, FieldWidths,
                         ::testing::Values("Fusion", "Adwaita", "Adwaita-HighContrast"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });
