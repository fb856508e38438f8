/// The HTTP library is not built with ThreadSanitizer, which so misses its atomic operations. What they order looks
/// like a race: the release of its objects, and the event by which a request that is ending waits for its own
/// cancellation.
///
/// A frame of the library shows in a report only where it calls instrumented code or one of the sanitizer's
/// interceptors, the allocator and the locks among them. So each rule below names a place of its own that frees what
/// it counted, and every other release, ours above all, is still checked. Where it frees in a function that also runs
/// our continuations, the rule names the other side instead, or a race in a continuation would go unseen: our copy of a
/// task letting go, or a lock of its own on a kind of task that no continuation of ours follows.
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_suppressions() {
    return "race:^Concurrency::streams::details::streambuf_state_manager<*>::close(\n"
           "race:^Concurrency::streams::details::basic_producer_consumer_buffer<*>::_getn(\n"
           "race:^web::http::client::details::_http_client_communicator::async_send_request_impl(\n"
           "race:^web::http::client::details::request_context::complete_headers()\n"
           "race:^web::http::client::details::asio_client::propagate(\n"
           "race:^web::http::client::details::asio_context::handle_read_content(\n"
           "race:^web::http::client::details::asio_context::handle_write_large_body(\n"
           "race:^web::http::details::http_msg_base::_complete(\n"
           "race:^pplx::task<web::http::http_response>::_ContinuationTaskHandle<web::http::http_response, "
           "web::http::http_response, web::http::client::details::http_redirect_follower,\n"
           // The library's own copy: ours are inlined, and such frames go by their short names.
           "race:^std::_Sp_counted_base<(__gnu_cxx::_Lock_policy)2>::_M_release()$\n"
           "race:^std::__exception_ptr::exception_ptr::_M_release()$\n"
           "race:^~task$\n"
           "race:^pplx::details::_Task_impl_base::_Wait()$\n"
           "race:^pplx::details::_Task_impl<unsigned char>::_FinalizeAndRunContinuations(unsigned char)$\n"
           // Its lock on a task that the library frees as the reader of a body lets it go, above. It only hands
           // continuations to the scheduler, so none of ours runs below it.
           "race:^pplx::details::_Task_impl_base::_ScheduleContinuation(\n"
           "race:^pplx::*::~\n"
           "race:^web::http::*::~\n"
           "race:^Concurrency::streams::*::~\n"
           "race:^std::_Sp_counted_ptr<Concurrency::streams::\n"
           "race:^std::_Sp_counted_ptr_inplace<web::http::\n"
           "race:^std::_Sp_counted_ptr_inplace<pplx::\n"
           "race:^pplx::details::_CancellationTokenRegistration::_Invoke\n";
}
