/*
 * Swaps the translators Qt looks texts up in, removing both old ones before loading new ones, so a
 * locale without a program catalogue ends in English. The static pointers own the translators,
 * which Qt only borrows. SetTranslated tells Shown whether to look texts up.
 */
#include "app/translations.h"

#include "base/shown_text.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator>& Program()
{
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

std::unique_ptr<QTranslator>& Toolkit()
{
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

} // namespace

void RemoveTranslations()
{
  SetTranslated(false);
  for (std::unique_ptr<QTranslator>* t : {&Program(), &Toolkit()})
    if (*t) {
      QCoreApplication::removeTranslator(t->get());
      t->reset();
    }
}

bool InstallTranslations(const QLocale& locale)
{
  RemoveTranslations();
  auto program = std::make_unique<QTranslator>();
  // For de_DE Qt tries pagerprog_de_DE.qm before pagerprog_de.qm.
  if (!program->load(locale, QStringLiteral("pagerprog"), QStringLiteral("_"),
                     QStringLiteral(":/i18n")))
    return false;
  QCoreApplication::installTranslator(program.get());
  Program() = std::move(program);
  SetTranslated(true);
  // The file dialogs' and the print preview's own words, where Debian's
  // Qt translations are installed.
  auto toolkit = std::make_unique<QTranslator>();
  // Optional: without it the program's own texts are still translated and the result stays true.
  if (toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(toolkit.get());
    Toolkit() = std::move(toolkit);
  }
  return true;
}
