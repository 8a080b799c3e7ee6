/*
 * Keeps one process-wide list of pointers to pager models, the family first, and answers lookups
 * by scanning it in order.
 */
#include "settings/pager_model.h"

#include "settings/firmware_rules.h"

#include <algorithm>

namespace {

// Built on first call, so a static initialiser elsewhere can add a model at any time.
std::vector<const PagerModel*>& Models()
{
  static std::vector<const PagerModel*> models = {&FamilyModel()};
  return models;
}

} // namespace

const PagerModel& FamilyModel()
{
  static const PagerModel family{kFamilyIdentity, nullptr, ApplyFirmwareVersion, nullptr, nullptr};
  return family;
}

// The live list: adding a model while iterating it may invalidate the iterators.
const std::vector<const PagerModel*>& PagerModels()
{
  return Models();
}

void AddPagerModel(const PagerModel& model)
{
  // Compares addresses, not codes: a second object with a listed code is appended, yet
  // ModelOfIdentity still returns the earlier one.
  if (std::find(Models().begin(), Models().end(), &model) == Models().end())
    Models().push_back(&model);
}

const PagerModel* ModelOfIdentity(uint8_t code)
{
  for (const PagerModel* m : Models())
    if (m->identity.code == code)
      return m;
  return nullptr;
}

std::vector<ModelIdentity> ModelIdentities()
{
  std::vector<ModelIdentity> identities;
  for (const PagerModel* m : Models())
    identities.push_back(m->identity);
  return identities;
}
