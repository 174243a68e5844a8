# The content checker (CTest content_tables) runs on python3; redrawing the
# pictures needs rsvg-convert as well, so `make content` installs both.
DEB_PACKAGES += python3

.PHONY: content
content: deps
	@if ! command -v rsvg-convert >/dev/null; then \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get install -y -qq librsvg2-bin; \
	fi
	@python3 tools/content/build_tables.py
	@python3 tools/content/make_pictures.py
	@python3 tools/content/make_journey_pictures.py
	@python3 tools/content/validate_tables.py content
