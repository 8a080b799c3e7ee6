# Sourced: the compiler and linker flags of the package's Release build,
# the hardening Debian builds its packages with (fortified functions, stack
# protector, full RELRO with immediate binding), as dpkg-buildflags gives it.
# The package and the Release test run both take them from here.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
