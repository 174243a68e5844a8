# `make fuzz`: a clang build with libFuzzer in $(FUZZ_BUILD_DIR), then every fuzz
# target for FUZZ_SECONDS on its seed corpus, FUZZ_PARALLEL of them at once. New
# inputs land in $(FUZZ_BUILD_DIR)/corpus/<name> (fuzz/corpus/ stays as committed);
# a crash, time-out or memory blow-up leaves its input in $(FUZZ_BUILD_DIR)/findings
# and fails the run. An input that crashed belongs in fuzz/corpus/<name>.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS   ?= 60
FUZZ_PARALLEL  ?= 4
FUZZ_TARGETS    = $(shell cut -d: -f1 $(FUZZ_BUILD_DIR)/fuzz_targets.txt 2>/dev/null)

.PHONY: fuzz fuzz-build

fuzz-build: DEB_PACKAGES += clang libclang-rt-dev
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DNUV_FUZZ=ON -DNUV_SANITIZE=ON -DNUV_WERROR=$(WERROR) \
	  -DNUV_BUILD_TESTS=OFF -DNUV_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target \
	  $$(cut -d: -f1 $(FUZZ_BUILD_DIR)/fuzz_targets.txt)

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD_DIR)/findings $(FUZZ_BUILD_DIR)/logs
	@tr ':' ' ' < $(FUZZ_BUILD_DIR)/fuzz_targets.txt | xargs -P $(FUZZ_PARALLEL) -L 1 sh -c '\
	  mkdir -p $(FUZZ_BUILD_DIR)/corpus/$$1; \
	  echo "fuzzing $$0 for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD_DIR)/bin/$$0 -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -max_len=65536 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD_DIR)/findings/$$0- \
	    $(FUZZ_BUILD_DIR)/corpus/$$1 fuzz/corpus/$$1 > $(FUZZ_BUILD_DIR)/logs/$$0.log 2>&1 \
	  || { echo "$$0 found a fault: see $(FUZZ_BUILD_DIR)/logs/$$0.log"; exit 1; }'
	@echo "every fuzz target ran $(FUZZ_SECONDS) s without a finding"
