#include "uret/upload/Requests.h"

#include "gp/text/Digest.h"
#include "uret/settings/Configuration.h"
#include "uret/upload/HttpClient.h"

namespace qv::uret {

std::string buildRequestBody(std::span<const QueuedEvent> batch, const std::string& token) {
    std::vector<Json> events;
    for (const QueuedEvent& entry : batch)
        setJsonEventProperty(events.emplace_back(entry.json), "token", token);
    return "ip=1&data=" + QV::GP::toBase64(Json::array(std::move(events)).serialize());
}

void fetchRemoteConfiguration(HttpClient& client, const std::string& url, std::chrono::milliseconds limit,
                              HttpCallback done) {
    client.get(
        url,
        [done = std::move(done)](bool ok, const std::string& text) {
            applyRemoteConfiguration(ok, text, [&](bool applied) { done(applied, text); });
        },
        limit);
}

} // namespace qv::uret
