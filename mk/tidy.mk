# `make tidy`: the .clang-tidy checks over every source file of the game's folders, with
# the compile commands of $(BUILD_DIR), JOBS at once; any warning fails it. It takes about
# 4 minutes on 6 cores (10 on 2), too long for a ctest, so it stays a target of its own.
# A false positive gets NOLINT(check) with its reason on that line.
TIDY_DIRS := engine|framework|dynamo|quiz|gamedata|backend|webassets|ui|widgets|effects|app|tools

.PHONY: tidy

tidy: DEB_PACKAGES += clang-tidy
tidy: build
	@run-clang-tidy -quiet -p $(BUILD_DIR) -j $(JOBS) '^$(CURDIR)/($(TIDY_DIRS))/' \
	  > $(BUILD_DIR)/tidy.log 2>&1 \
	  && echo "clang-tidy: no findings" \
	  || { grep -E 'warning:|error:' $(BUILD_DIR)/tidy.log | sort -u; \
	       echo "clang-tidy found the above: see $(BUILD_DIR)/tidy.log"; exit 1; }
