object F_user: TF_user
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = '操作员设置'
  ClientHeight = 289
  ClientWidth = 360
  Color = clBtnFace
  OldCreateOrder = False
  Position = poDesktopCenter
  OnClose = FormClose
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 265
    Height = 273
    Caption = '用户列表'
    TabOrder = 0
    object DBGrid1: TDBGrid
      Left = 8
      Top = 18
      Width = 249
      Height = 247
      DataSource = DataModule1.DataSource6
      Options = [dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgConfirmDelete, dgCancelOnExit]
      ReadOnly = True
      TabOrder = 0
      OnDblClick = DBGrid1DblClick
      Columns = <
        item
          FieldName = '用户名'
          Width = 66
        end
        item
          FieldName = '权限'
          Width = 80
        end
        item
          FieldName = '备注'
          Width = 96
        end>
    end
  end
  object BitBtn1: TBitBtn
    Left = 280
    Top = 24
    Width = 73
    Height = 25
    Caption = '添加'
    TabOrder = 1
    OnClick = BitBtn1Click
  end
  object BitBtn2: TBitBtn
    Left = 280
    Top = 64
    Width = 73
    Height = 25
    Caption = '修改'
    TabOrder = 2
    OnClick = BitBtn2Click
  end
  object BitBtn3: TBitBtn
    Left = 280
    Top = 104
    Width = 73
    Height = 25
    Caption = '删除'
    TabOrder = 3
    OnClick = BitBtn3Click
  end
  object BitBtn4: TBitBtn
    Left = 280
    Top = 248
    Width = 73
    Height = 25
    Caption = '退出'
    TabOrder = 4
    OnClick = BitBtn4Click
  end
end
