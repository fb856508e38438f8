/// What ThreadSanitizer overlooks while an editor is open. It cannot see Qt's locks, so whatever Qt's threads hand one
/// another would look like a race. Only the libraries' own accesses are left out; ours are checked on every thread.
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6Qml.so\n"
           "called_from_lib:libQt6Quick.so\n"
           "called_from_lib:libQt6XcbQpa.so\n"
           "called_from_lib:libglib-2.0.so\n"
           // These two never call our code, so a frame of theirs anywhere in a stack will do.
           "race:libxcb.so\n"
           "mutex:libxcb.so\n"
           "race:_dri.so\n";
}
