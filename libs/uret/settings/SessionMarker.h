#pragma once

#include <string>

namespace qv::uret {

/// Keeps a mark in the registry for as long as it lives. A session that finds the mark follows one that crashed.
class SessionMarker {
public:
    explicit SessionMarker(std::string key);
    ~SessionMarker();
    SessionMarker(const SessionMarker&) = delete;
    SessionMarker& operator=(const SessionMarker&) = delete;

    bool previousSessionAbnormal() const { return previousSessionAbnormal_; }

private:
    const std::string key_;
    bool previousSessionAbnormal_ = false;
};

} // namespace qv::uret
