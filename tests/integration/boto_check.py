#!/usr/bin/env python3
"""boto3/botocore side of the integration tests: an independent client that
reads what ours wrote, writes what ours must read, and signs requests."""
import base64
import json
import sys
from decimal import Decimal

import boto3
from botocore.auth import SigV4Auth
from botocore.awsrequest import AWSRequest
from botocore.credentials import Credentials


def client(endpoint):
    return boto3.client("dynamodb", endpoint_url=endpoint, region_name="us-east-1")


def to_wire(value):
    """botocore's low-level value, as DynamoDB JSON text (binary as base64)."""
    (kind, inner), = value.items()
    if kind == "B":
        return {"B": base64.b64encode(inner).decode()}
    if kind == "BS":
        return {"BS": [base64.b64encode(b).decode() for b in inner]}
    if kind == "M":
        return {"M": {k: to_wire(v) for k, v in inner.items()}}
    if kind == "L":
        return {"L": [to_wire(v) for v in inner]}
    return {kind: inner}


def dump(endpoint, triples):
    c = client(endpoint)
    out = {}
    for i in range(0, len(triples), 3):
        table, key_name, key = triples[i:i + 3]
        answer = c.get_item(TableName=table, Key={key_name: {"S": key}}, ConsistentRead=True)
        item = answer.get("Item")
        out[table + "/" + key] = None if item is None else {k: to_wire(v) for k, v in item.items()}
    print(json.dumps(out, ensure_ascii=False))


SEED = {
    "NUV_Players": {
        "Id": "111.222.333-44", "Cpf": "11122233344", "Name": "Ana Conceição", "Position": "Caixa",
        "Branch": "Loja 7", "Registration": "R-77", "Level": Decimal(2), "Score": Decimal(1500),
        "ScoreNormalized": Decimal(300), "ScoreByTheme": {"t1": Decimal(10)}, "ScoreByLevel": {},
        "Rank": Decimal(-1), "LastSeen": Decimal(1700000000), "AreasUnlocked": {"a1", "a2"},
        "Active": Decimal(1), "Preferences": "blob \U0001F600", "Extra": "ignored"},
    "NUV_Stats": {"id": "General", "values": [Decimal("0.5"), Decimal("0.5"), Decimal("2")],
                  "count": Decimal(3)},
    "NUV_Answers": {
        "Id": "0d4c8a9e-1f2b-4c3d-9e8f-112233445566", "PlayerId": "p1",
        "Timestamp": Decimal(1700000000123), "QuestionType": "AwsApi.Questions.BooleanQuestion",
        "QuestionId": "q1", "State": "SP", "City": "São Paulo", "Branch": "Loja 7",
        "QuestionLevel": Decimal(1), "QuestionDifficulty": "Hard", "IsCorrect": True,
        "Score": Decimal(30)},
    "NUV_Campaigns": {"Id": "c1", "Begin": Decimal(1700000000), "End": Decimal(1800000000),
                      "Name": "Campanha de Natal", "Image": "c1.png"},
    "NUV_Rank": {"id": "Caixa", "Players": {"p1": Decimal(30), "p2": Decimal(10)}},
    "NUV_Activity": {"Id": "5b1f9b3c-0000-4000-8000-000000000001", "PlayerId": "p1",
                     "Branch": "Loja 7", "Timestamp": Decimal(1700000001), "Action": "GAME_LOGGED",
                     "Details": "{\"a\": 1}"},
    "NUV_Time": {"Id": "5b1f9b3c-0000-4000-8000-000000000002", "Branch": "Loja 7", "State": "SP",
                 "City": "Campinas", "Timespan": Decimal(30), "Timestamp": Decimal(1700000002),
                 "PlayerId": "p1", "IsActive": Decimal(0)},
    "NUV_Themes": {"Id": "t1", "Name": "Atendimento"},
    "NUV_Areas": {"Id": "a1", "Name": "Área 1", "Begin": Decimal(1), "End": Decimal(5)},
}


def seed(endpoint):
    db = boto3.resource("dynamodb", endpoint_url=endpoint, region_name="us-east-1")
    for table, item in SEED.items():
        db.Table(table).put_item(Item=item)


def sign(path):
    with open(path) as f:
        r = json.load(f)
    request = AWSRequest(method="POST", url=r["url"], data=r["body"].encode(),
                         headers={k: v for k, v in r["headers"] if k != "Authorization"})
    auth = SigV4Auth(Credentials(r["accessKeyId"], r["secretAccessKey"]), "dynamodb", r["region"])
    request.context["timestamp"] = r["amzDate"]
    auth._modify_request_before_signing(request)
    canonical = auth.canonical_request(request)
    string_to_sign = auth.string_to_sign(request, canonical)
    print(auth.signature(string_to_sign, request))


def tables(endpoint):
    print("\n".join(sorted(client(endpoint).list_tables()["TableNames"])))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    {"dump": lambda: dump(args[0], args[1:]), "seed": lambda: seed(args[0]),
     "sign": lambda: sign(args[0]), "tables": lambda: tables(args[0])}[command]()
