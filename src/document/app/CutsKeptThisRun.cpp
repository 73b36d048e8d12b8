#include "document/app/CutsKeptThisRun.h"

#include <map>

namespace ch::cuts_kept_this_run {

namespace {

std::map<std::string, KeptCut>& held()
{
    static std::map<std::string, KeptCut> cuts;
    return cuts;
}

} // namespace

void hold(KeptCut kept)
{
    if (kept.stamp.empty()) return;
    const std::string stamp = kept.stamp;
    held()[stamp] = std::move(kept);
}

std::optional<KeptCut> forState(const std::string& stamp)
{
    const auto found = held().find(stamp);
    if (found == held().end()) return std::nullopt;
    return found->second;
}

bool holds(const std::string& stamp)
{
    return held().count(stamp) != 0;
}

void release(const std::string& stamp)
{
    held().erase(stamp);
}

void forgetAll()
{
    held().clear();
}

} // namespace ch::cuts_kept_this_run
