#pragma once

// A shown, active main window driven as a user drives it: focus a field,
// type into it, leave it with Tab, pick list items, click boxes.

#include "app/main_window.h"
#include "base/toolkit.h"
#include "qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

// Drops the files on the window as a file manager would.
inline void DropFiles(QWidget& target, const QStringList& paths)
{
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& p : paths)
    urls << QUrl::fromLocalFile(p);
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
  EXPECT_TRUE(drop.isAccepted());
}

class ShownForm : public ::testing::Test {
protected:
  TForm1 form;
  Fields& f = form.fields();

  void SetUp() override
  {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // Brings the field's tab to the front and puts the focus into it, as a
  // click would (the field left behind runs its exit rule).
  void Focus(const QString& name)
  {
    QWidget* w = f.widget(name);
    for (int i = 0; i < form.PageControl1->count(); ++i)
      if (form.PageControl1->widget(i)->isAncestorOf(w))
        form.PageControl1->setCurrentIndex(i);
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(w->hasFocus()) << name.toStdString();
  }

  // Empties the field from the keyboard, then types the text key by key.
  void Type(const QString& name, const QString& text)
  {
    Focus(name);
    QLineEdit* edit = f.edit(name);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    Keys(edit, text);
  }

  // Types each character; those beyond ASCII arrive as a keyboard layout
  // would send them, as text with no key code.
  static void Keys(QWidget* w, const QString& text)
  {
    for (QChar c : text) {
      if (c.unicode() < 128) {
        QTest::keyClick(w, char(c.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
      }
    }
  }

  // Leaves the focused field for a control that has no rules.
  void Leave()
  {
    QWidget* neutral = f.widget("Preview");
    neutral->setFocus(Qt::TabFocusReason);
  }

  // Sets the text as a program path would, then passes through the field.
  void SetAndLeave(const QString& name, const QString& text)
  {
    tk::SetText(f.edit(name), text);
    Focus(name);
    Leave();
  }

  void TypeAndLeave(const QString& name, const QString& text)
  {
    Type(name, text);
    Leave();
  }

  // The user picks an item of a list from the keyboard.
  void Pick(const QString& name, int index)
  {
    QComboBox* list = f.list(name);
    Focus(name);
    const int from = index == 0 ? 1 : index - 1;
    tk::SelectItem(list, from);
    QTest::keyClick(list, index > from ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), index) << name.toStdString();
  }

  // The user clicks a check box.
  void Click(const QString& name)
  {
    QCheckBox* box = f.check(name);
    Focus(name);
    QTest::keyClick(box, Qt::Key_Space);
  }

  QStringList Log() const
  {
    return f.widget("Memo1")->property("plainText").toString().split('\n');
  }

  // The lines the log gained since `mark` lines.
  QStringList LogSince(qsizetype mark) const { return Log().mid(mark); }

  QString Text(const QString& name) const { return f.edit(name)->text(); }
};
