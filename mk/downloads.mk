# The download tests make a test certificate authority with the openssl command
# line and run a local HTTPS server in Python; the benchmark compares with curl.
DEB_PACKAGES += openssl python3 curl
