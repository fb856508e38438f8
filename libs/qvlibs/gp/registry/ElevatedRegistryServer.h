#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QV::GP {

/// A helper with the administrator's rights that works on one key of the machine hive: the key with the given name
/// below the base path. It is no part of this program.
class ElevatedRegistryServer {
public:
    virtual ~ElevatedRegistryServer() = default;

    /// The path may or may not end in a backslash.
    virtual bool setBasePath(std::string_view path) = 0;
    virtual bool setKeyName(std::string_view name) = 0;
    virtual bool putString(std::string_view name, std::string_view text) = 0;
    virtual bool putDWORD(std::string_view name, std::uint32_t value) = 0;
    virtual std::optional<std::string> getString(std::string_view name) = 0;
    virtual std::optional<std::uint32_t> getDWORD(std::string_view name) = 0;
};

/// Starts a server, which may wait for the user's consent; null when that is refused.
using ElevatedServerLauncher = std::function<std::unique_ptr<ElevatedRegistryServer>()>;

/// Without a launcher, which is how the product ships, the server counts as not installed.
void setElevatedServerLauncher(ElevatedServerLauncher launcher);

/// A server for the caller alone, or null.
std::unique_ptr<ElevatedRegistryServer> launchElevatedServer();

/// The server that the process shares, started when there is none, or null. Each success counts as one use by the
/// calling thread, which must give it back.
ElevatedRegistryServer* acquireElevatedServer();

/// A server that the library's own thread started stays, so the user is asked once. One that another thread started
/// is dropped with that thread's last use.
void releaseElevatedServer(ElevatedRegistryServer* server);

/// Makes the calling thread the library's own; false when it already has one.
bool beginElevatedServerSharing();
/// Drops the shared server and forgets the library's thread.
void endElevatedServerSharing();

} // namespace QV::GP
