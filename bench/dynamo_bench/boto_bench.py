#!/usr/bin/env python3
"""boto3's side of the persistence benchmarks; prints one number."""
import json
import sys
import time

import boto3
from boto3.dynamodb.types import TypeDeserializer


def decode(path, rounds):
    """Items per second for json.loads + TypeDeserializer over a saved Scan page."""
    with open(path) as f:
        text = f.read()
    deserializer = TypeDeserializer()
    count = 0
    start = time.perf_counter()
    for _ in range(rounds):
        page = json.loads(text)
        for item in page["Items"]:
            {k: deserializer.deserialize(v) for k, v in item.items()}
            count += 1
    print(count / (time.perf_counter() - start))


def scan(endpoint, table):
    """Seconds for a full scan through boto3's paginator (items deserialized by the client)."""
    client = boto3.client("dynamodb", endpoint_url=endpoint, region_name="us-east-1")
    client.list_tables()  # connection and client set up outside the timing
    start = time.perf_counter()
    count = 0
    for page in client.get_paginator("scan").paginate(TableName=table):
        count += len(page["Items"])
    elapsed = time.perf_counter() - start
    print(elapsed if count else -1)


if __name__ == "__main__":
    if sys.argv[1] == "decode":
        decode(sys.argv[2], int(sys.argv[3]))
    else:
        scan(sys.argv[2], sys.argv[3])
