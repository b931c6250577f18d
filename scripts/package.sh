#!/usr/bin/env bash
# Builds the Debian package in release mode into build-package/ and checks it with lintian.
#   scripts/package.sh     leaves build-package/qwerl_<version>_<arch>.deb
# Compiler and linker flags are Debian's own (dpkg-buildflags), hardening included, so the
# binary in the package is built the way a Debian package's would be.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
build="build-package"

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# lintian is needed here only, so it has no place in the shared package lists.
scripts/setup.sh "$build" scripts/deps-build.txt scripts/deps-test.txt <(echo lintian) -- \
    -DCMAKE_BUILD_TYPE=Release -DQWERL_PACKAGE=ON -DBUILD_TESTING=OFF \
    "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
rm -f "$build"/qwerl_*.deb
cmake --build "$build" --target package
debs=("$build"/qwerl_*.deb)
echo "Checking ${debs[0]} with lintian"
lintian --info --fail-on error "${debs[0]}"
echo "Package: $top/${debs[0]}"
