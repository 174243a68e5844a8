#!/usr/bin/env python3
"""Reads whole tables with boto3, an independent client, for the reporter tests:
prints {table: [item, ...]} with every value as DynamoDB JSON."""
import json
import sys
from decimal import Decimal

import boto3


def plain(value):
    if isinstance(value, Decimal):
        return str(value)
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, (list, set)):
        return [plain(v) for v in value]
    return value


def main(endpoint, tables):
    db = boto3.resource("dynamodb", endpoint_url=endpoint, region_name="us-east-1")
    out = {}
    for table in tables:
        items = []
        answer = db.Table(table).scan(ConsistentRead=True)
        items.extend(answer["Items"])
        while "LastEvaluatedKey" in answer:
            answer = db.Table(table).scan(ConsistentRead=True,
                                          ExclusiveStartKey=answer["LastEvaluatedKey"])
            items.extend(answer["Items"])
        out[table] = [plain(i) for i in items]
    print(json.dumps(out, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
