/*
 * Records, in posting order, each notification posted on a centre under any of the given names, so
 * a test can read back their names or count one name.
 */
#pragma once
// Collects the notifications of the given names posted on a centre.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/notification_center.h"

namespace ch::test {

class NotificationLog {
public:
    NotificationLog(NotificationCenter& centre, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            mSubscriptions.push_back(
                centre.subscribe(name, [this](const Notification& notification) { posted.push_back(notification); }));
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const Notification& notification : posted) out.push_back(notification.name);
        return out;
    }
    std::size_t count(const std::string& name) const
    {
        std::size_t n = 0;
        for (const Notification& notification : posted)
            if (notification.name == name) ++n;
        return n;
    }

    // Notifications in the order the centre delivered them; public so a test can look at their
    // contents.
    std::vector<Notification> posted;

private:
    std::vector<Subscription> mSubscriptions;
};

} // namespace ch::test
