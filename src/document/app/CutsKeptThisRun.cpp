/*
 * Holds, for the life of the process, the cut for each saved state's stamp and the earlier state
 * the disk still keeps it for. Every function shares one function-local static map, so hold must
 * come before keptOnDiskFor for the earlier state to be recorded.
 */
#include "document/app/CutsKeptThisRun.h"

#include <map>

namespace ch::cuts_kept_this_run {

namespace {

struct Held {
    KeptCut kept;
    std::string earlier;
};

std::map<std::string, Held>& held()
{
    static std::map<std::string, Held> cuts;
    return cuts;
}

} // namespace

void hold(KeptCut kept)
{
    // A cut without a stamp has no state to be found by, so it is dropped.
    if (kept.stamp.empty()) return;
    // The stamp is copied first, so the map key never comes from the moved-from cut.
    const std::string stamp = kept.stamp;
    // Only the cut is replaced; an earlier state already recorded for the stamp stays.
    held()[stamp].kept = std::move(kept);
}

void keptOnDiskFor(const std::string& stamp, const std::string& earlier)
{
    const auto found = held().find(stamp);
    // An unheld stamp is ignored, so no entry ever has an earlier state but no cut.
    if (found != held().end()) found->second.earlier = earlier;
}

std::string earlierStateOf(const std::string& stamp)
{
    const auto found = held().find(stamp);
    return found == held().end() ? std::string() : found->second.earlier;
}

std::optional<KeptCut> forState(const std::string& stamp)
{
    const auto found = held().find(stamp);
    if (found == held().end()) return std::nullopt;
    return found->second.kept;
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
