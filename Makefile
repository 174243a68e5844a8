# The two set-up commands of the README: `make play` and `make test`.
# Both install what is missing, configure, build and run.

BUILD_DIR ?= build
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
WERROR    ?= OFF
SANITIZE  ?= OFF
BUILD_TYPE ?= RelWithDebInfo

DEB_PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev \
  libcurl4-openssl-dev libssl-dev libsqlite3-dev nlohmann-json3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core dpkg-dev clang-format

# Extra prerequisites of `make test` (local servers, npm packages); mk/*.mk add to it.
TEST_PREREQS :=

-include mk/*.mk
.DEFAULT_GOAL := play

.PHONY: play test deps build configure clean package

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DNUV_WERROR=$(WERROR) -DNUV_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build $(TEST_PREREQS)
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 900

# Starts the game; until the game program exists, the widget gallery.
play: build
	@if [ -x $(BUILD_DIR)/bin/nuvquiz ]; then exec $(BUILD_DIR)/bin/nuvquiz $(ARGS); \
	elif [ -x $(BUILD_DIR)/bin/nuvdemo ]; then exec $(BUILD_DIR)/bin/nuvdemo $(ARGS); \
	else echo "No playable program is built yet: the build has the engine, the frame services and their tests."; fi

# The Debian package (dpkg-dev computes its library dependencies), in $(BUILD_DIR)/package.
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
