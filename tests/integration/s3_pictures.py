#!/usr/bin/env python3
"""Puts pictures into a bucket of a local S3-compatible server, public-read, so the
game can fetch them by plain GET at path-style addresses.
usage: s3_pictures.py ENDPOINT BUCKET FILE..."""
import os
import sys

import boto3


def main():
    endpoint, bucket, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    s3 = boto3.client("s3", endpoint_url=endpoint, region_name="us-east-1")
    try:
        s3.create_bucket(Bucket=bucket, ACL="public-read")
    except s3.exceptions.BucketAlreadyOwnedByYou:
        pass
    for path in files:
        with open(path, "rb") as f:
            s3.put_object(Bucket=bucket, Key=os.path.basename(path), Body=f.read(),
                          ACL="public-read", ContentType="image/png")


if __name__ == "__main__":
    main()
