/// The HTTP library is not built with ThreadSanitizer, which so cannot see its reference counts and takes the release
/// of its objects for a race. Only releases are overlooked, and those are AddressSanitizer's business anyway.
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_suppressions() {
    return "race_top:operator delete\n"
           "race_top:^free$\n"
           "race:^pplx::*::~\n"
           "race:^web::http::*::~\n"
           "race:^Concurrency::streams::*::~\n"
           "race:^std::_Sp_counted_ptr_inplace<web::http::\n"
           "race:^std::_Sp_counted_ptr_inplace<pplx::\n";
}
