// The object library that compiles the tests' shared precompiled header
// needs one source of its own.
