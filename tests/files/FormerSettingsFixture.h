// The former settings folder of a traced private tree, and settings reads through
// the store that must still move it.
#ifndef KELD_TESTS_FILES_FORMERSETTINGSFIXTURE_H
#define KELD_TESTS_FILES_FORMERSETTINGSFIXTURE_H

#include "TraceFixture.h"

#include <OstrelKeld/KeldModule.h>

#include <string>

inline constexpr char kCompany[] = "VORN Ostrel Redevizedo Inc";

class FormerSettings : public TracedTree {
protected:
  std::string Former(const std::string& name = "") const {
    return tree.Path(std::string("appdata/") + kCompany + "/KeldF" + (name.empty() ? "" : "/" + name));
  }
  std::string New(const std::string& name = "") const { return tree.Path("appdata/WinVornSys/" + name); }
};

class SettingsReads : public FormerSettings {
protected:
  std::string Read(const char* key = "W0") { return module.GetRegistryTHISAPPExternal("Brakvell", key).GetString(); }
  CKeldModule module;
};

#endif
