#pragma once

// A pager model as the program knows it: its identity (code, firmware,
// name) and what its image and files hold differently from the
// M61QX/M62QX family, the base every model is described against. A table
// left null is the family's; each layer that owns one resolves it
// (codec: the bindings, files: the CSV lines, report: the title). The
// session picks the model when the pager identifies itself.

#include "image/model_identity.h"

#include <vector>

class Fields;
namespace codec {
struct Binding;
}
namespace csv {
struct SettingsLine;
}

struct PagerModel {
  ModelIdentity identity;
  // The table between its image and the fields.
  const std::vector<codec::Binding>* bindings = nullptr;
  // What its firmware versions change in the fields (AdaptToPager).
  void (*firmwareRules)(Fields&) = nullptr;
  // The settings lines of its CSV file.
  const std::vector<csv::SettingsLine>* csvLines = nullptr;
  // The report's title.
  const char* reportTitle = nullptr;
};

const PagerModel& FamilyModel();

// Every model known, the family first.
const std::vector<const PagerModel*>& PagerModels();
// A model known from now on (one described outside the program's list,
// such as a test's); it must outlive every use.
void AddPagerModel(const PagerModel& model);
// The model of an identity code; nullptr for none.
const PagerModel* ModelOfIdentity(uint8_t code);
// The identities of every model, as the link accepts them.
std::vector<ModelIdentity> ModelIdentities();
