#pragma once

// Builds the settings form's controls from the field table into their grids.

#include <cstdint>

class Fields;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QWidget;

struct FormParts {
  QWidget* central = nullptr;
  QTabWidget* pages = nullptr; // PageControl1; none in an unseen form
  // Divides the height between the pages and the log; the user moves it.
  QSplitter* pagesAndLog = nullptr;
  QGroupBox* hwPll = nullptr;
  QGroupBox* hwMisc = nullptr;
  QGroupBox* hwLcdDriver = nullptr;
  QGroupBox* hwDecoder = nullptr;
};

// Tab indexes of the page control, in the order the tabs stand.
enum PageIndex { PageAddresses = 0, PageFolders = 1, PageSettings = 2, PageHardware = 3 };

// A form in a window, or one no one ever sees (the command line's): its
// text fields echo nothing, no font of its own is set, no width is
// measured, and there is no divide between the pages and the log (which
// asks every page for its size), so no text is laid out or measured while
// it is built or changed. Nor has it what only a viewer uses: no tabs or
// scroll areas around its pages, no log view (its lines go to the log's
// sink). What its controls hold, and every rule, is the same.
enum class FormUse : uint8_t { Shown, Unseen };

// Creates every control of the field table with its default, registers it
// in `fields` and lays it out; returns the containers the window keeps
// (no divide for an unseen form).
FormParts BuildFormLayout(Fields& fields, FormUse use = FormUse::Shown);
