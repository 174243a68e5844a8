# The report test renders its HTML in headless Chromium (it skips when absent).
test: DEB_PACKAGES += chromium
