/// The HTTP library is not built with ThreadSanitizer, which so misses its atomic operations. What they order looks
/// like a race: the release of its objects, which is AddressSanitizer's business anyway, and the event by which a
/// request that is ending waits for its own cancellation.
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_suppressions() {
    return "race_top:operator delete\n"
           "race_top:^free$\n"
           "race:^pplx::*::~\n"
           "race:^web::http::*::~\n"
           "race:^Concurrency::streams::*::~\n"
           "race:^std::_Sp_counted_ptr_inplace<web::http::\n"
           "race:^std::_Sp_counted_ptr_inplace<pplx::\n"
           "race:^pplx::details::_CancellationTokenRegistration::_Invoke\n";
}
