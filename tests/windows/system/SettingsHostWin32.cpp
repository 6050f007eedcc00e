// Under Wine the second user's run is the whole suite started as that user
// (tools/run-as-user.sh), so each run of keldhost is made as the suite's own user.
#include "SettingsHostFixture.h"

void SettingsHost::PrepareSecondUser() {}
