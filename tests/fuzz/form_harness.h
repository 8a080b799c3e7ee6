#pragma once

// What the file fuzz targets share: one offscreen settings form, put back
// to its fresh state before every input, conversion error reports counted
// (they are the program's answer to bad input, not a crash), and a scratch
// folder for the files.

#include "base/toolkit.h"
#include "files/binary_file.h"
#include "settings/settings_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

struct Harness {
  std::unique_ptr<QApplication> app;
  std::unique_ptr<SettingsForm> form;
  std::shared_ptr<const SettingsForm::State> fresh;
  std::unique_ptr<SettingsForm> second; // loads back what the first saved
  std::shared_ptr<const SettingsForm::State> secondFresh;
  QString folder;
  long reports = 0;

  static Harness& Get()
  {
    static Harness* h = [] {
      qputenv("QT_QPA_PLATFORM", "offscreen");
      static int argc = 1;
      static char name[] = "fuzz";
      static char* argv[] = {name, nullptr};
      auto* made = new Harness;
      made->app = std::make_unique<QApplication>(argc, argv);
      made->form = std::make_unique<SettingsForm>();
      made->fresh = made->form->Capture();
      made->second = std::make_unique<SettingsForm>();
      made->secondFresh = made->second->Capture();
      // The log lines go nowhere but LastLogLine: laying them out in a text
      // view took a fifth of every input.
      for (SettingsForm* f : {made->form.get(), made->second.get()})
        f->fields().setLog(nullptr);
      // In memory: a save's flush to disk would set the pace otherwise.
      const QString base =
          QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
      made->folder = base + QStringLiteral("/pagerprog-fuzz-%1").arg(getpid());
      QDir().mkpath(made->folder);
      // Gone with the run (a crash keeps it, beside the input that did it).
      static const QString scratch = made->folder;
      std::atexit([] { QDir(scratch).removeRecursively(); });
      tk::SetErrorReporter([made](const QString&) { ++made->reports; });
      return made;
    }();
    return *h;
  }

  // The first form fresh; the second is put back before each load into it.
  void Reset() { form->Restore(*fresh); }

  QString Path(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }

  static void Write(const QString& path, const uint8_t* data, size_t size)
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }

  static QByteArray Read(const QString& path)
  {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

// Stops the run with a message: the fuzzer keeps the input that did it.
[[noreturn]] inline void Fail(const char* what, const QString& detail = {})
{
  std::fprintf(stderr, "invariant broken: %s %s\n", what, qPrintable(detail));
  std::abort();
}

// No drop-down of the form may be left with nothing selected.
inline void EveryListHasAnItem(SettingsForm& form)
{
  for (QWidget* w : form.fields().controls())
    if (auto* list = qobject_cast<QComboBox*>(w);
        list && list->count() > 0 && list->currentIndex() < 0)
      Fail("a list with nothing selected:", list->objectName());
}

// File > Save of an image: the checks, then the file.
inline Outcome SaveImage(Fields& f, const QString& path)
{
  bool numbersOk = true;
  const Outcome ready = PrepareSave(f, &numbersOk);
  if (!ready)
    return ready;
  return numbersOk ? SaveBinaryFile(f, path) : Outcome::Failure(f.LastLogLine());
}

// The same bytes, except that a CSV cell may be empty in one and all spaces
// in the other: a fixed-length text read from a file is padded with spaces,
// one decoded from an image of NULs is not, and the pager gets the same
// blank text from both.
inline bool SameSettings(const QByteArray& a, const QByteArray& b)
{
  if (a == b)
    return true;
  const QList<QByteArray> left = a.split(',');
  const QList<QByteArray> right = b.split(',');
  if (left.size() != right.size())
    return false;
  auto blank = [](const QByteArray& cell) {
    return std::all_of(cell.begin(), cell.end(), [](char c) { return c == ' '; });
  };
  for (qsizetype i = 0; i < left.size(); ++i)
    if (left[i] != right[i] && !(blank(left[i]) && blank(right[i])))
      return false;
  return true;
}

// A save either succeeds with a file that loads back to the same settings
// (saving those again gives the same bytes) or refuses with its log line.
// How closely a file must come back: byte for byte, or (a CSV file written
// from an image) from its second generation on. An image may hold values
// the CSV format cannot carry, such as a folder length of -43 from slot
// bytes the encoder never writes; the import reads those as its fallbacks.
enum class Back { Exactly, AfterOneRound };

template <class Save, class Load>
void SaveLoadsBack(Harness& h, Save save, Load load, const char* name, Back back = Back::Exactly)
{
  const QString first = h.Path(name);
  QFile::remove(first);
  Fields& fields = h.form->fields();
  const quint64 mark = fields.LogLineCount();
  const Outcome saved = save(fields, first);
  if (!saved.ok) {
    // A line of this save's own (an earlier input's last line proves
    // nothing), except where an empty frame field stops it without a word.
    if (saved.line.isEmpty() && fields.LogLineCount() == mark && !AFrameFieldIsEmpty(fields))
      Fail("a refused save with no line");
    return;
  }
  h.second->Restore(*h.secondFresh);
  const Outcome loaded = load(h.second->fields(), first);
  if (!loaded.ok)
    Fail("a saved file does not load:", loaded.line);
  const QString again = first + QStringLiteral(".again");
  const Outcome resaved = save(h.second->fields(), again);
  if (!resaved.ok)
    Fail("a loaded file does not save again:", resaved.line);
  // Byte for byte the same: the next generation would be too (a load is
  // fresh form plus file), so the longer round is needed only when not.
  if (back == Back::AfterOneRound && Harness::Read(first) != Harness::Read(again)) {
    // The second form saved once more after loading its own file.
    const QString third = first + QStringLiteral(".third");
    h.second->Restore(*h.secondFresh);
    if (!load(h.second->fields(), again).ok || !save(h.second->fields(), third).ok)
      Fail("a file written from a file does not load and save:", QLatin1String(name));
    if (!SameSettings(Harness::Read(again), Harness::Read(third)))
      Fail("a saved file loads back to other settings:", QLatin1String(name));
    return;
  }
  if (!SameSettings(Harness::Read(first), Harness::Read(again)))
    Fail("a saved file loads back to other settings:", QLatin1String(name));
}

} // namespace fuzz
